// Dhrystone 2.1 procedures and run body, linked with one build's kernels.
#include "dhrystone_2_1.h"

#include <gtest/gtest.h>

namespace
{

const char* const some_string = "DHRYSTONE PROGRAM, SOME STRING";
const char* const first_string = "DHRYSTONE PROGRAM, 1'ST STRING";
const char* const second_string = "DHRYSTONE PROGRAM, 2'ND STRING";

// Passes of several lengths one after another, as the calibration runs them.
TEST(Dhrystone21, RunBodyLeavesTheCheckedValues)
{
    dhry_2_1_locals locals{};
    ASSERT_TRUE(set_up_records(locals));
    for (std::int32_t runs : {1, 2, 1000}) {
        SCOPED_TRACE(runs);
        Arr_2_Glob[8][7] = 10;
        execute_runs(runs, locals);
        EXPECT_EQ(Int_Glob, 5);
        EXPECT_EQ(Bool_Glob, 1);
        EXPECT_EQ(Ch_1_Glob, 'A');
        EXPECT_EQ(Ch_2_Glob, 'B');
        EXPECT_EQ(Arr_1_Glob[8], 7);
        EXPECT_EQ(Arr_1_Glob[9], 7);
        EXPECT_EQ(Arr_1_Glob[38], 8);
        EXPECT_EQ(Arr_2_Glob[8][7], 10 + runs);
        EXPECT_EQ(Arr_2_Glob[8][8], 8);
        EXPECT_EQ(Arr_2_Glob[8][9], 8);
        EXPECT_EQ(Arr_2_Glob[28][8], 7);
        for (const dhry_record* r : {Ptr_Glob, Next_Ptr_Glob}) {
            EXPECT_EQ(r->Ptr_Comp, Next_Ptr_Glob);
            EXPECT_EQ(r->Discr, ident_1);
            EXPECT_STREQ(r->part.Str_Comp, some_string);
        }
        EXPECT_EQ(Ptr_Glob->part.Enum_Comp, ident_3);
        EXPECT_EQ(Ptr_Glob->part.Int_Comp, 17);
        EXPECT_EQ(Next_Ptr_Glob->part.Enum_Comp, ident_2);
        EXPECT_EQ(Next_Ptr_Glob->part.Int_Comp, 18);
        EXPECT_EQ(locals.Int_1_Loc, 5);
        EXPECT_EQ(locals.Int_2_Loc, 13);
        EXPECT_EQ(locals.Int_3_Loc, 7);
        EXPECT_EQ(locals.Enum_Loc, ident_2);
        EXPECT_STREQ(locals.Str_1_Loc, first_string);
        EXPECT_STREQ(locals.Str_2_Loc, second_string);
    }
}

// The paths the benchmark's values never take, in their 2.1 forms.
TEST(Dhrystone21, FormsOfVersion21)
{
    // func_1: equal characters give ident_2 and store the character in Ch_1_Glob.
    Ch_1_Glob = 'Q';
    EXPECT_EQ(func_1('A', 'C'), ident_1);
    EXPECT_EQ(func_1('B', 'C'), ident_1);
    EXPECT_EQ(Ch_1_Glob, 'Q');
    EXPECT_EQ(func_1('C', 'C'), ident_2);
    EXPECT_EQ(Ch_1_Glob, 'C');

    // func_2: false for the benchmark's order of texts; the other way round it is true and
    // leaves its index, 3 + 7, in Int_Glob.
    Int_Glob = 5;
    EXPECT_EQ(func_2(first_string, second_string), 0);
    EXPECT_EQ(Int_Glob, 5);
    EXPECT_EQ(func_2(second_string, first_string), 1);
    EXPECT_EQ(Int_Glob, 10);

    // proc_4 stores its OR in Bool_Glob.
    const struct {
        unsigned char ch_1;
        std::int32_t bool_before;
        std::int32_t bool_after;
    } cases[] = {{'A', 0, 1}, {'B', 0, 0}, {'B', 1, 1}};
    for (const auto& c : cases) {
        Ch_1_Glob = c.ch_1;
        Bool_Glob = c.bool_before;
        proc_4();
        EXPECT_EQ(Bool_Glob, c.bool_after);
        EXPECT_EQ(Ch_2_Glob, 'B');
    }
}

} // namespace
