// The Linpack run's lines as the program's formats, in the order it prints them, and the
// relations between the figures of the screen and of the results block.
#include "linpack_run_check.h"

#include <algorithm>
#include <cstdlib>

// Builds printf-style formats for the texts a Linpack run leaves behind, matches the texts against
// them and compares the figures found. A match yields the figures as a flat list of fields, and a
// field_reader hands them out strictly in the order of the format, so each format and the code
// that reads its fields must change together. The timing lines vary in number, so
// linpack_timing_layout_of first works out their format from the text itself, and
// read_linpack_timing then uses the counts it found to split the fields. check_linpack_run joins
// these steps: it matches all three texts, checks the screen figures against each other, then
// walks the results block against them.
const std::string LINPACK_OUTPUT_HEAD = "Rolled "
                                        "Double "
                                        "Precision Linpack Benchmark - PC Version in 'C/C++'\n\n"
                                        "No run time input data\n\n"
                                        "Compiler     %s\n"
                                        "Optimisation %s\n\n"
                                        "norm resid      resid           machep"
                                        "         x[0]-1          x[n-1]-1\n"
                                        "%6.1f %17.8e%17.8e%17.8e%17.8e\n\n";

const std::string LINPACK_CLOSING =
    "\n"
    "A new results file will have been created in the same directory as the\n"
    ".EXE files if one did not already exist. If you made a mistake on input, \n"
    "you can use a text editor to correct it, delete the results or copy \n"
    "them to a different file name. If you intend to run multiple tests you\n"
    "you may wish to rename LINPACK.TXT with a more informative title.\n\n"
    "Please submit feedback and results files%s\n"
    "%s\n\n";

// Kept as text because they are compared digit for digit with the unpadded fields: %6.1f prints
// 1.7 behind three blanks, and only the digits count.
const char* const LINPACK_RESIDUALS[5] = {"1.7", "7.41628980e-14", "2.22044605e-16", "-1.49880108e-14",
                                          "-1.89848137e-14"};

namespace
{

// Six headings of 11 characters each, the width of every figure in TIME_ROW. The order fixes the
// column indexes used below: 0 to 2 are the times, 3 is Mflops, 4 and 5 are unit and ratio.
const std::string TIME_HEADING = "      dgefa      dgesl      total     Mflops       unit"
                                 "      ratio\n";
const std::string TIME_ROW = "%11.5f%11.5f%11.5f%11.2f%11.4f%11.4f\n";
const std::string ROUND = "%10d times %6.2f seconds\n";
const std::string MATGEN_FIGURE = "Overhead for 1 matgen %12.5f seconds\n\n";
const std::string MATGEN_HEADING = "Calculating matgen overhead\n";
const std::string AVERAGE = "Average                          %11.2f\n";

const std::string BLOCK_HEAD = "----------------- ----------------- --------- --------- ---------\n"
                               "LINPACK BENCHMARK FOR PCs 'C/C++'    n @ 100\n\n"
                               "Month run         %d/%d\n"
                               "PC model          %s\n"
                               "CPU               %s\n"
                               "Clock MHz         %s\n"
                               "Cache             %s\n"
                               "Options           %s\n"
                               "OS/DOS            %s\n"
                               "Compiler          %s\n"
                               "OptLevel          %s\n"
                               "Run by            %s\n"
                               "From              %s\n"
                               "E-mail            %s\n\n";
// The first four columns of a TIME_ROW with the same decimals but other widths; unit and ratio do
// not reach the block.
const std::string REPEAT = "Repeat seconds     %16.5f %9.5f %9.5f %9.2f\n";
// Copies BLOCK_HEAD and REPEAT while it is initialised, so both must stay defined above it:
// objects of one file are initialised in the order of their definitions.
const std::string BLOCK = BLOCK_HEAD +
                          "Rolling            %s\n"
                          "Precision          %s\n"
                          "norm. resid        %16.1f\n"
                          "resid              %16.8e\n"
                          "machep             %16.8e\n"
                          "x[0]-1             %16.8e\n"
                          "x[n-1]-1           %16.8e\n"
                          "matgen 1 seconds   %16.5f\n"
                          "matgen 2 seconds   %16.5f\n"
                          "Repetitions        %16d\n"
                          "Leading dimension  %16d\n"
                          "                              dgefa     dgesl     total    Mflops\n"
                          "1 pass seconds     %16.5f %9.5f %9.5f\n" +
                          repeated_line(REPEAT, 5) +
                          "Average            %46.2f\n"
                          "Leading dimension  %16d\n" +
                          repeated_line(REPEAT, 5) + "Average            %46.2f\n\n";

// Takes the two fields of one ROUND line, the count first, as the line prints them.
calibration_round read_round(field_reader& fields)
{
    const long long count = fields.next().integer();
    return {count, fields.next().number()};
}

std::vector<calibration_round> read_rounds(field_reader& fields, std::size_t count)
{
    std::vector<calibration_round> rounds;
    for (std::size_t r = 0; r < count; ++r) {
        rounds.push_back(read_round(fields));
    }
    return rounds;
}

std::vector<printed_field> read_fields(field_reader& fields, std::size_t count)
{
    std::vector<printed_field> read;
    for (std::size_t i = 0; i < count; ++i) {
        read.push_back(fields.next());
    }
    return read;
}

} // namespace

// The compiler text goes through text_pattern, but optimisation is used as it comes, because
// callers may pass a pattern such as "-O2 .*". A caller with plain text has to wrap it in
// text_pattern first.
std::vector<std::string> linpack_build_description(const std::string& optimisation)
{
    return {text_pattern(SUITE_COMPILER_TEXT), optimisation};
}

const std::vector<std::string> INITIAL_CONFIGURATION = {"", "", "", "", "", "", "", "", " "};

::testing::AssertionResult linpack_block_matches(const std::string& block, const std::string& optimisation,
                                                 const std::vector<std::string>& rows,
                                                 std::vector<printed_field>* fields)
{
    // Six configuration lines, the build description, three more, then the rolling and
    // precision words.
    std::vector<std::string> strings(rows.begin(), rows.begin() + 6);
    for (const std::string& part : linpack_build_description(optimisation)) {
        strings.push_back(part);
    }
    // rows needs at least six entries, or rows.begin() + 6 lies past its end. With nine the list
    // comes to 6 + 2 + 3 + 2 = 13 strings, one for each %s of BLOCK.
    strings.insert(strings.end(), rows.begin() + 6, rows.end());
    strings.insert(strings.end(), {text_pattern("Rolled "), text_pattern("Double ")});
    return prints_lines(block, BLOCK, strings, fields);
}

// Grows the format in print order and, wherever the text can vary, asks repeats_of_line how often
// a line follows what has been described so far. The format therefore has to cover everything up
// to that point, the lines of before included, and no step can move ahead of an earlier one.
linpack_timing_layout linpack_timing_layout_of(const std::string& text, const std::string& before)
{
    linpack_timing_layout layout;
    std::string format = before;
    // Rounds as many as follow, at least one: when the first is not the format, the match says
    // so at its line.
    auto add_rounds = [&](std::size_t& count) {
        // Three round lines in the text give count 3 and three ROUND lines in the format; none
        // gives 1, so the layout never reports an empty matgen or pass calibration.
        count = std::max<std::size_t>(1, repeats_of_line(text, format, ROUND));
        format += repeated_line(ROUND, count);
    };
    format += "Times are reported for matrices of order        %5d\n"
              "1 pass times for array with leading dimension of%5d\n\n" +
              TIME_HEADING + TIME_ROW + "\n" + MATGEN_HEADING;
    add_rounds(layout.matgen_rounds);
    format += MATGEN_FIGURE + "Calculating matgen/dgefa passes for 5 seconds\n";
    add_rounds(layout.pass_rounds);
    format += "Passes used %10d \n\n";
    // A second matgen heading straight after the pass count is the sign of a repeated measure.
    // Without it again_rounds stays 0 and the reader takes no fields for it.
    layout.measured_again = repeats_of_line(text, format, MATGEN_HEADING) > 0;
    if (layout.measured_again) {
        format += MATGEN_HEADING;
        add_rounds(layout.again_rounds);
        format += MATGEN_FIGURE;
    }
    format += "Times for array with leading dimension of%4d\n\n" + TIME_HEADING + repeated_line(TIME_ROW, 5) +
              AVERAGE + "\nCalculating matgen2 overhead\n" + MATGEN_FIGURE +
              "Times for array with leading dimension of%4d\n\n" + TIME_HEADING + repeated_line(TIME_ROW, 5) +
              AVERAGE +
              "\n"
              "Rolled "
              "Double "
              " Precision %11.2f Mflops \n\n";
    // Only the timing part is handed back; a caller with lines in front puts before on again when
    // matching, and skips its fields when reading.
    layout.format = format.substr(before.size());
    return layout;
}

// The layout must come from the same text as the fields, since a wrong count would shift every
// later figure. With 3 matgen rounds, 2 pass rounds and no repeat it takes 2 + 6 + 6 + 1 + 4 + 1
// fields, 32 for each set, 1 for matgen2 and 1 for the headline: 86.
linpack_timing read_linpack_timing(field_reader& fields, const linpack_timing_layout& layout)
{
    linpack_timing timing;
    timing.sizes = read_fields(fields, 2);
    timing.time_rows.push_back(read_fields(fields, 6));
    timing.matgen_rounds = read_rounds(fields, layout.matgen_rounds);
    timing.matgen_figures.push_back(fields.next());
    timing.pass_rounds = read_rounds(fields, layout.pass_rounds);
    timing.passes = fields.next();
    if (layout.measured_again) {
        timing.again_rounds = read_rounds(fields, layout.again_rounds);
        timing.matgen_figures.push_back(fields.next());
    }
    for (int set = 0; set < 2; ++set) {
        timing.sizes.push_back(fields.next());
        for (int row = 0; row < 5; ++row) {
            timing.time_rows.push_back(read_fields(fields, 6));
        }
        timing.averages[set] = fields.next();
        // The matgen2 figure is printed between the two sets, so it has to be taken before the
        // second set's leading dimension.
        if (set == 0) {
            timing.matgen_figures.push_back(fields.next());
        }
    }
    timing.headline = fields.next();
    return timing;
}

std::string check_linpack_run(const std::string& out, const std::string& err, const std::string& block,
                              const std::string& optimisation)
{
    /* --- the three texts, line by line --- */
    std::vector<printed_field> out_fields;
    // The timing lines go to standard error, so here the closing text follows the residual figures
    // directly.
    const ::testing::AssertionResult out_matches = prints_lines(
        out, LINPACK_OUTPUT_HEAD + LINPACK_CLOSING, linpack_build_description(optimisation), &out_fields);
    EXPECT_TRUE(out_matches) << out;
    const linpack_timing_layout layout = linpack_timing_layout_of(err);
    std::vector<printed_field> err_fields;
    const ::testing::AssertionResult err_matches = prints_lines(err, layout.format, {}, &err_fields);
    EXPECT_TRUE(err_matches) << err;
    std::vector<printed_field> block_fields;
    const ::testing::AssertionResult block_matches =
        linpack_block_matches(block, optimisation, INITIAL_CONFIGURATION, &block_fields);
    EXPECT_TRUE(block_matches) << block;
    // Below, figures are picked by position, which means nothing unless the lines matched. ASSERT_
    // macros need a void function, hence the plain return, placed after all three matches so that
    // one run reports every text that differs.
    if (!out_matches || !err_matches || !block_matches) {
        return "";
    }
    // Every figure within its width, so that the columns stand under their headings.
    EXPECT_TRUE(fit_their_widths(out_fields));
    EXPECT_TRUE(fit_their_widths(err_fields));
    EXPECT_TRUE(fit_their_widths(block_fields));

    /* --- standard output: the residual figures of every machine --- */
    field_reader out_reader(out_fields);
    out_reader.skip(2); // the build description
    std::vector<std::string> residuals;
    for (const char* figure : LINPACK_RESIDUALS) {
        EXPECT_EQ(out_reader.next().unpadded(), figure);
        // The expected figure is kept, not the printed one, so the block is held to the constants
        // even if the screen was wrong.
        residuals.push_back(figure);
    }

    /* --- standard error: sizes, calibrations, the averages of the rates, the headline --- */
    field_reader err_reader(err_fields);
    const linpack_timing timing = read_linpack_timing(err_reader, layout);
    const long long sizes[] = {100, 201, 201, 200};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(timing.sizes[i].integer(), sizes[i]) << "size " << i + 1;
    }
    EXPECT_LE(timing.matgen_rounds.size(), 20u);
    EXPECT_LE(timing.pass_rounds.size(), 20u);
    EXPECT_LE(timing.again_rounds.size(), 20u);
    for (std::size_t set = 0; set < 2; ++set) {
        double sum = 0.0;
        // Set 0 covers rows 1 to 5 and set 1 rows 6 to 10; row 0, the single pass, belongs to
        // neither average.
        for (std::size_t r = 1 + 5 * set; r < 6 + 5 * set; ++r) {
            sum += timing.time_rows[r][3].number();
        }
        // Each printed Mflops figure and the printed average are rounded to 0.01, so the
        // average of the printed figures can stray from the printed average by up to 0.01.
        EXPECT_NEAR(timing.averages[set].number(), sum / 5.0, 0.0101) << "set " << set + 1;
    }
    // The smaller average; equal ones the first set's.
    const double first = timing.averages[0].number();
    const double second = timing.averages[1].number();
    // Whole texts can be compared, padding included, because both lines print the figure with
    // %11.2f. Averages of 1500.00 and 1498.50 select index 1.
    EXPECT_EQ(timing.headline.text, timing.averages[second < first ? 1 : 0].text);

    /* --- the block: the residuals, the matgen costs, the passes and the tables of the screen --- */
    field_reader block_reader(block_fields);
    const printed_field month = block_reader.next();
    const printed_field year = block_reader.next();
    EXPECT_TRUE(month.integer() >= 1 && month.integer() <= 12) << month.text;
    EXPECT_TRUE(year.integer() >= 1000 && year.integer() <= 9999) << year.text;
    block_reader.skip(11 + 2); // the configuration and build description lines, Rolling and Precision
    for (const std::string& figure : residuals) {
        EXPECT_EQ(block_reader.next().unpadded(), figure);
    }
    // The last two matgen figures: the first set's (measured again or not) and the second's.
    const std::size_t figures = timing.matgen_figures.size();
    EXPECT_EQ(block_reader.next().unpadded(), timing.matgen_figures[figures - 2].unpadded()) << "matgen 1";
    EXPECT_EQ(block_reader.next().unpadded(), timing.matgen_figures[figures - 1].unpadded()) << "matgen 2";
    // Screen and block print the same number in different widths, here %10d and %16d, so the
    // comparisons leave the padding out.
    EXPECT_EQ(block_reader.next().unpadded(), timing.passes.unpadded()) << "repetitions";
    EXPECT_EQ(block_reader.next().integer(), 201);
    for (std::size_t column = 0; column < 3; ++column) {
        EXPECT_EQ(block_reader.next().unpadded(), timing.time_rows[0][column].unpadded())
            << "1 pass, figure " << column + 1;
    }
    for (std::size_t set = 0; set < 2; ++set) {
        // The first set's leading dimension stands above the 1 pass line and has been read
        // already; the second's comes between the first average and the second set's rows.
        if (set == 1) {
            EXPECT_EQ(block_reader.next().integer(), 200);
        }
        for (std::size_t r = 1 + 5 * set; r < 6 + 5 * set; ++r) {
            for (std::size_t column = 0; column < 4; ++column) {
                EXPECT_EQ(block_reader.next().unpadded(), timing.time_rows[r][column].unpadded())
                    << "row " << r << " figure " << column + 1;
            }
        }
        EXPECT_EQ(block_reader.next().unpadded(), timing.averages[set].unpadded()) << "set " << set + 1;
    }
    // Also reached when a comparison above has failed, since EXPECT_ carries on: a figure returned
    // here shows only that the lines matched.
    return timing.headline.unpadded();
}
