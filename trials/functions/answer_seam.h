// The answer a group hands to its sumcheck. The programs link the identity (answer_seam.cpp);
// a test build links one that alters a chosen answer, to show how a wrong result is reported.
#pragma once

double reported_answer(int group, int result_index, double answer);
