// Test build: the Max, Min group's answer one bit above the true one in the second extra pass.
#include "answer_seam.h"

#include <cmath>

namespace
{
constexpr int MAX_MIN_GROUP = 7;
int max_min_reports = 0; // the first pass makes report 1
} // namespace

double reported_answer(int group, int, double answer)
{
    if (group != MAX_MIN_GROUP) {
        return answer;
    }
    ++max_min_reports;
    return max_min_reports == 3 ? std::nextafter(answer, 2.0) : answer;
}
