// The Livermore run's lines as the program's formats, put together in the order the run prints
// them: a calibration prints a varying number of rounds, and an overhead measured again (a busy
// machine) prints a whole measure before a part's calibration, between its rounds or after them.
#include "livermore_screen.h"

#include <algorithm>

namespace
{

// Both readers work in two steps: they build one long format for the whole text and match the text
// against it, then walk the captured fields in format order to fill the result. The results file
// has a fixed format, but the screen's depends on the run, so screen_layout looks ahead in the
// text and records a list of pieces beside the format. That list later tells the reader which
// fields come next. Figures are read only after a full match, so a failed match returns with its
// tables and lists empty.
const std::string HEAD = "L.L.N.L. 'C' KERNELS: MFLOPS   P.C.  VERSION\n\n"
                         "No run time input data\n\n"
                         "Compiler     %s\n"
                         "Optimisation %s\n\n";

const std::string OVERHEAD_HEADING = "Calculating outer loop overhead\n";
const std::string OVERHEAD_ROUND = "%10lld times %6.2f seconds\n";
const std::string OVERHEAD_FIGURE = "Overhead for each loop %12.4e seconds\n\n";

const std::string CALIBRATING = "Calibrating part %d of 3\n\n";
const std::string LOOP_COUNT = "Loop count %10d %5.2f seconds\n";

const std::string RULE = "------------ -- ------------- ----- ------- ---- ---------------------- --\n";
const std::string PART_HEADING =
    "Loops  200 x %2d x Passes\n\n"
    "Kernel       Floating Pt ops\n"
    "No  Passes E No    Total      Secs.  MFLOPS Span     Checksums          OK\n" +
    RULE;
// Ten conversions, in the order of kernel_column. livermore_table::kernel computes its index from
// that count, so a column added here needs its enumerator at the same place.
const std::string KERNEL_LINE = "%2d %3d x%4d %2d %13.6e %5.2f%8.2f %4d %22.15e %2d\n";
// Six conversions, in the order of statistic_line. They must stay last in both tables, because
// livermore_table::statistic counts back from the end of the fields.
const std::string STATISTIC_LINES = "                     Maximum   Rate%8.2f \n"
                                    "                     Average   Rate%8.2f \n"
                                    "                     Geometric Mean%8.2f \n"
                                    "                     Harmonic  Mean%8.2f \n"
                                    "                     Minimum   Rate%8.2f \n\n"
                                    "                     Do Span   %4d\n\n";
// Built from the strings above when the program starts, so it must stay below them: constants in
// one source file are initialised in the order of their definitions. It holds 1 + 24 x 10 + 6 =
// 247 fields: kernel 24's last is at index 240 and the maximum rate at 241.
const std::string PART_TABLE = PART_HEADING + repeated_line(KERNEL_LINE, 24) + "\n" + STATISTIC_LINES;
const std::string OVERALL_TABLE = "                Overall\n\n"
                                  "                Part 1 weight 1\n"
                                  "                Part 2 weight 2\n"
                                  "                Part 3 weight 1\n\n" +
                                  STATISTIC_LINES;

// The closing text of a run without questions: no key pause after it.
const std::string CLOSING = "\n"
                            "A new results file will have been created in the same directory as the\n"
                            ".EXE files if one did not already exist. If you made a mistake on input, \n"
                            "you can use a text editor to correct it, delete the results or copy \n"
                            "them to a different file name. If you intend to run multiple tests you\n"
                            "you may wish to rename LLLOOPS.TXT with a more informative title.\n\n"
                            "Please submit feedback and results files%s\n"
                            "%s\n\n";

// Thirteen fields: month and year, then eleven strings, of which the seventh and eighth describe
// the build.
const std::string BLOCK_HEAD = RULE + "PC BENCHMARK    LLNL  MFLOPS  'C'\n\n"
                                      "Month run       %d/%d\n"
                                      "PC model        %s\n"
                                      "CPU             %s\n"
                                      "Clock MHz       %s\n"
                                      "Cache           %s\n"
                                      "Options         %s\n"
                                      "OS/DOS          %s\n"
                                      "Compiler        %s\n"
                                      "OptLevel        %s\n"
                                      "Run by          %s\n"
                                      "From            %s\n"
                                      "E-mail          %s\n\n";

const std::string COMPILER = text_pattern(SUITE_COMPILER_TEXT);

// What the screen holds, piece by piece, in the order of its format.
enum class piece {
    head,
    overhead_heading,
    overhead_round,
    overhead_figure,
    calibrating,
    loop_round,
    report,
    overall,
    closing
};

// Grows the format from the front. What has been added so far marks the place in the text from
// which the next lines are looked up, so pieces must be added in printing order.
struct screen_layout {
    // A reference, so the text must outlive the layout.
    const std::string& text;
    std::string format;
    std::vector<piece> pieces;

    // The one place that extends the format, which keeps it and the list of pieces in step; a
    // piece missing from the list would shift the fields of those after it.
    void add(piece p, const std::string& lines)
    {
        format += lines;
        pieces.push_back(p);
    }
    bool next_line_is(const std::string& line) const { return repeats_of_line(text, format, line) > 0; }
    // A whole overhead measure where the text has one (or where it must have one): its heading,
    // the rounds that follow (at least one), its figure.
    void add_overhead_measures(bool one_is_due)
    {
        // A measure that is due is added even if the text lacks it, so its absence shows up as a
        // failed match. Further measures are added while their heading follows, so two in a row
        // are both taken.
        while (one_is_due || next_line_is(OVERHEAD_HEADING)) {
            add(piece::overhead_heading, OVERHEAD_HEADING);
            // Counted once, after the heading has joined the format and before any round does.
            // With no round in the text, one is still required.
            const std::size_t rounds =
                std::max<std::size_t>(1, repeats_of_line(text, format, OVERHEAD_ROUND));
            for (std::size_t r = 0; r < rounds; ++r) {
                add(piece::overhead_round, OVERHEAD_ROUND);
            }
            add(piece::overhead_figure, OVERHEAD_FIGURE);
            one_is_due = false;
        }
    }
};

// The fields of one table, read on from fields.
livermore_table read_table(field_reader& fields, const std::string& format)
{
    livermore_table table;
    for (std::size_t i = field_count(format); i > 0; --i) {
        table.fields.push_back(fields.next());
    }
    return table;
}

timed_round read_round(field_reader& fields)
{
    // The count is printed before the seconds, in overhead rounds and calibration rounds alike, so
    // it has to be taken from the reader first.
    const long long count = fields.next().integer();
    return {count, fields.next().number()};
}

} // namespace

livermore_screen read_livermore_screen(const std::string& text, const std::string& optimisation)
{
    /* --- the format of the whole screen, as the run went --- */
    screen_layout layout{text, "", {}};
    layout.add(piece::head, HEAD);
    layout.add_overhead_measures(true);
    for (int part = 0; part < 3; ++part) {
        // Finds a measure printed between one part's report and the next calibration. For the
        // first part there is nothing left to find, since the call before the loop has taken any
        // repeats.
        layout.add_overhead_measures(false);
        layout.add(piece::calibrating, CALIBRATING);
        // At least one round: when the first is not the format, the match says so at its line.
        do {
            layout.add(piece::loop_round, LOOP_COUNT);
            // Looked for after each round, so that a measure in the middle of a calibration does
            // not end it: the loop condition then sees the line after the measure.
            layout.add_overhead_measures(false);
        } while (layout.next_line_is(LOOP_COUNT));
        // On the screen a blank line precedes the table, unlike in the results file. It holds no
        // field, so the table is still read by the field count of PART_TABLE.
        layout.add(piece::report, "\n" + PART_TABLE);
    }
    layout.add(piece::overall, OVERALL_TABLE);
    layout.add(piece::closing, CLOSING);

    livermore_screen screen;
    std::vector<printed_field> fields;
    screen.matches = prints_lines(text, layout.format, {COMPILER, optimisation}, &fields);
    if (!screen.matches) {
        return screen;
    }

    /* --- its figures, piece by piece --- */
    field_reader reader(fields);
    // Starts before the first part and moves on at each calibrating piece. The layout puts that
    // piece ahead of the part's rounds and report, so the index is 0 to 2 wherever it is used.
    int part = -1;
    // Kept apart from part, which moves on earlier: a measure during the second part's calibration
    // has part 1 and one report before it, while one just ahead of that calibration has part 0 and
    // also one report.
    int reports = 0;
    // Each case must consume exactly the fields of its piece, even those it has no use for. A
    // calibration of 5 rounds, for example, takes 1 + 5 x 2 = 11 fields before the report begins.
    for (const piece p : layout.pieces) {
        switch (p) {
        case piece::head:
            screen.compiler = reader.next().text;
            screen.optimisation = reader.next().text;
            break;
        case piece::overhead_heading:
            // Opens the entry that the rounds and the figure after it fill through back().
            screen.overheads.push_back({});
            screen.overheads.back().reports_before = reports;
            break;
        case piece::overhead_round:
            screen.overheads.back().rounds.push_back(read_round(reader));
            break;
        case piece::overhead_figure:
            screen.overheads.back().figure = reader.next();
            break;
        case piece::calibrating:
            screen.parts[++part].number = reader.next();
            break;
        case piece::loop_round:
            screen.parts[part].rounds.push_back(read_round(reader));
            break;
        case piece::report:
            screen.parts[part].table = read_table(reader, PART_TABLE);
            ++reports;
            break;
        case piece::overall:
            screen.overall = read_table(reader, OVERALL_TABLE);
            break;
        case piece::closing:
            reader.skip(2);
            break;
        }
    }
    return screen;
}

// The declaration in the header gives this constant external linkage; without it, a const at
// namespace scope would be private to this source file.
const std::vector<std::string> INITIAL_CONFIGURATION = {"", "", "", "", "", "", "", "", " "};

// rows must hold all nine fragments: the first six are taken without a check of the size.
livermore_results_file read_livermore_results_file(const std::string& text, const std::string& optimisation,
                                                   const std::vector<std::string>& rows)
{
    std::string format = BLOCK_HEAD;
    for (int part = 0; part < 3; ++part) {
        format += PART_TABLE;
    }
    format += OVERALL_TABLE;
    // Six configuration lines, the build description, three more.
    std::vector<std::string> strings(rows.begin(), rows.begin() + 6);
    strings.insert(strings.end(), {COMPILER, optimisation});
    strings.insert(strings.end(), rows.begin() + 6, rows.end());
    livermore_results_file file;
    std::vector<printed_field> fields;
    file.matches = prints_lines(text, format, strings, &fields);
    if (!file.matches) {
        return file;
    }
    field_reader reader(fields);
    file.month = reader.next();
    file.year = reader.next();
    reader.skip(6); // rows 1 to 6
    file.compiler = reader.next().text;
    file.optimisation = reader.next().text;
    // With these, all 13 fields of the heading are used up and the next one is the first part's
    // multiplier.
    reader.skip(3); // rows 7, 8 and 0
    for (livermore_table& table : file.parts) {
        table = read_table(reader, PART_TABLE);
    }
    file.overall = read_table(reader, OVERALL_TABLE);
    return file;
}
