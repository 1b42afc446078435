// Regular-expression pieces for printed figures and dates, so that end-to-end checks match
// the layout of a line and not the figures of one run.
#pragma once
#include <string>

// The 24-character calendar text, "Tue Sep 30 10:06:05 1997", without its newline.
inline const std::string DATE_TEXT_PATTERN =
    "[A-Z][a-z]{2} [A-Z][a-z]{2} [ 1-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] [0-9]{4}";

// What printf's "%W.Df" (or "%Wd" with no decimals) prints for a number that is not
// negative: padded with blanks to W characters, or wider when the number needs it. One group.
inline std::string number_field(int width, int decimals)
{
    std::string fraction = decimals > 0 ? "\\.[0-9]{" + std::to_string(decimals) + "}" : "";
    int fraction_width = decimals > 0 ? decimals + 1 : 0;
    std::string pattern = "(";
    for (int digits = 1;; ++digits) {
        int pad = width - digits - fraction_width;
        if (pad <= 0) {
            return pattern + "[0-9]{" + std::to_string(digits) + ",}" + fraction + ")";
        }
        pattern += " {" + std::to_string(pad) + "}[0-9]{" + std::to_string(digits) + "}" + fraction + "|";
    }
}
