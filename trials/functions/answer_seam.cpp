// The programs report every group's answer as computed.
#include "answer_seam.h"

double reported_answer(int, int, double answer)
{
    return answer;
}
