#!/bin/sh
# Write and read rates of wyvernock for a 256 MB run with 3 read passes, against fio on the
# same four file sizes with 2048-byte blocks, buffered, one file after another. Everything
# is written to a temporary folder that is removed at the end. Needs fio (not needed by CI).
#
#   benchmarks/disk_blocks_vs_fio.sh [path/to/wyvernock] [rounds]
set -eu

program=$(realpath "${1:-build-test/bin/wyvernock}")
rounds=${2:-3}
command -v fio >/dev/null || { echo "fio is not installed" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
cd "$work"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# MiB/s of one fio job from its JSON output; $1 is read or write.
fio_rate() { python3 -c "import json,sys; j=json.load(sys.stdin)['jobs'][0]['$1']; print('%.1f' % (j['bw_bytes'] / 1048576))"; }

: > wyv_write; : > wyv_read; : > fio_write; : > fio_read
round=1
while [ "$round" -le "$rounds" ]; do
    rm -rf run && mkdir run && cd run
    "$program" 256 3 b < /dev/null > screen.txt
    results=$(ls D*b.txt)
    file_bytes=$(sed -n 's/.*files written each \([0-9]*\) bytes.*/\1/p' "$results")
    sed -n 's/.*seconds writing files at *\([0-9.]*\) MB\/sec.*/\1/p' "$results" >> ../wyv_write
    # The mean of the three passes of this round.
    sed -n 's/.*seconds read pass *[0-9]* at *\([0-9.]*\) MB\/sec.*/\1/p' "$results" |
        awk '{ s += $1 } END { print s / NR }' >> ../wyv_read
    cd .. && rm -rf run && mkdir fio && cd fio
    common="--name=blocks --directory=. --bs=2048 --nrfiles=4 --filesize=$file_bytes --size=$((4 * file_bytes))
            --file_service_type=sequential --ioengine=psync --direct=0 --fallocate=none --output-format=json"
    # shellcheck disable=SC2086
    fio $common --rw=write | fio_rate write >> ../fio_write
    # shellcheck disable=SC2086
    fio $common --rw=read --loops=3 | fio_rate read >> ../fio_read
    cd .. && rm -rf fio
    round=$((round + 1))
done

echo "file size $file_bytes bytes x 4, 2048-byte blocks, $rounds rounds (MB = 1048576 bytes)"
for kind in write read; do
    w=$(median < "wyv_$kind")
    f=$(median < "fio_$kind")
    printf '%-6s wyvernock %9.1f MB/s  fio %9.1f MB/s  ratio %.2f   (wyvernock: %s; fio: %s)\n' "$kind" "$w" "$f" \
        "$(echo "$w $f" | awk '{ print $1 / $2 }')" "$(tr '\n' ' ' < "wyv_$kind")" "$(tr '\n' ' ' < "fio_$kind")"
done
