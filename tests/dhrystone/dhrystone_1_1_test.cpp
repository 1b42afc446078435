// Dhrystone 1.1 procedures and run body, linked with one build's kernels.
#include "dhrystone_1_1.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

const char* const some_string = "DHRYSTONE PROGRAM, SOME STRING";
const char* const first_string = "DHRYSTONE PROGRAM, 1'ST STRING";
const char* const second_string = "DHRYSTONE PROGRAM, 2'ND STRING";

// Each test has records of its own, set up as the driver sets them up, and gives them back.
class Dhrystone11 : public ::testing::Test
{
  protected:
    void SetUp() override { ASSERT_TRUE(set_up_records(locals)); }
    void TearDown() override
    {
        delete Ptr_Glob;
        delete Next_Ptr_Glob;
        Ptr_Glob = nullptr;
        Next_Ptr_Glob = nullptr;
    }
    dhry_1_1_locals locals{};
};

// Passes of several lengths one after another, as the calibration runs them.
TEST_F(Dhrystone11, RunBodyLeavesTheCheckedValues)
{
    for (std::uint32_t runs : {1u, 2u, 1000u}) {
        SCOPED_TRACE(runs);
        Array2Glob[8][7] = 10;
        execute_runs(runs, locals);
        EXPECT_EQ(Int_Glob, 5);
        EXPECT_EQ(Bool_Glob, 1);
        EXPECT_EQ(Ch_1_Glob, 'A');
        EXPECT_EQ(Ch_2_Glob, 'B');
        EXPECT_EQ(Arr_1_Glob[8], 7);
        EXPECT_EQ(Arr_1_Glob[9], 7);
        EXPECT_EQ(Arr_1_Glob[38], 8);
        EXPECT_EQ(Array2Glob[8][7], static_cast<std::int32_t>(10 + runs));
        EXPECT_EQ(Array2Glob[8][8], 8);
        EXPECT_EQ(Array2Glob[8][9], 8);
        EXPECT_EQ(Array2Glob[28][8], 7);
        for (const dhry_record* r : {Ptr_Glob, Next_Ptr_Glob}) {
            EXPECT_EQ(r->Ptr_Comp, Next_Ptr_Glob);
            EXPECT_EQ(r->Discr, ident_1);
            EXPECT_STREQ(r->Str_Comp, some_string);
        }
        EXPECT_EQ(Ptr_Glob->Enum_Comp, ident_3);
        EXPECT_EQ(Ptr_Glob->Int_Comp, 17);
        EXPECT_EQ(Next_Ptr_Glob->Enum_Comp, ident_2);
        EXPECT_EQ(Next_Ptr_Glob->Int_Comp, 18);
        EXPECT_EQ(locals.Int_1_Loc, 7);
        EXPECT_EQ(locals.Int_2_Loc, 39);
        EXPECT_EQ(locals.Int_3_Loc, 9);
        EXPECT_EQ(locals.Enum_Loc, ident_2);
        EXPECT_STREQ(locals.Str_1_Loc, first_string);
        EXPECT_STREQ(locals.Str_2_Loc, second_string);
    }
}

// A pass of 2^31 runs or more (the unsigned count allows it) takes the signed check cell past
// its largest value: it wraps modulo 2^32 as the count does, so the two still agree as unsigned.
TEST_F(Dhrystone11, CheckCellWrapsWithTheRunCount)
{
    const std::uint32_t runs_so_far = 2147483637u; // the cell holds 10 + runs_so_far = INT32_MAX
    Array2Glob[8][7] = static_cast<std::int32_t>(10u + runs_so_far);
    execute_runs(3, locals);
    EXPECT_EQ(Array2Glob[8][7], INT32_MIN + 2);
    EXPECT_EQ(static_cast<std::uint32_t>(Array2Glob[8][7]), runs_so_far + 3u + 10u);
    EXPECT_EQ(Int_Glob, 5);
}

// proc_6 is shared by both versions.
TEST_F(Dhrystone11, Proc6ByValue)
{
    const struct {
        dhry_enum e;
        std::int32_t int_glob;
        dhry_enum out;
    } cases[] = {
        {ident_1, 5, ident_1}, {ident_2, 100, ident_4}, {ident_2, 101, ident_1},  {ident_3, 5, ident_2},
        {ident_4, 5, ident_4}, {ident_5, 5, ident_3},   {ident_1, 1000, ident_1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int{c.e} << " " << c.int_glob);
        Int_Glob = c.int_glob;
        dhry_enum out = ident_5;
        proc_6(c.e, &out);
        EXPECT_EQ(out, c.out);
    }
}

// The paths the benchmark's values never take, in their 1.1 forms.
TEST_F(Dhrystone11, FormsOfVersion11)
{
    // func_1: equal characters give ident_2 and leave Ch_1_Glob as it is.
    Ch_1_Glob = 'Q';
    EXPECT_EQ(func_1('A', 'C'), ident_1);
    EXPECT_EQ(func_1('B', 'C'), ident_1);
    EXPECT_EQ(func_1('C', 'C'), ident_2);
    EXPECT_EQ(Ch_1_Glob, 'Q');

    // func_2: false for the benchmark's order of texts, true the other way round.
    Int_Glob = 5;
    EXPECT_EQ(func_2(first_string, second_string), 0);
    EXPECT_EQ(func_2(second_string, first_string), 1);
    EXPECT_EQ(Int_Glob, 5);

    // proc_4 keeps its OR in the local.
    Ch_1_Glob = 'A';
    Bool_Glob = 0;
    proc_4();
    EXPECT_EQ(Bool_Glob, 0);
    EXPECT_EQ(Ch_2_Glob, 'B');

    // proc_2 adds 9 - Int_Glob while Ch_1_Glob is 'A', and ends at once otherwise.
    std::int32_t value = 7;
    Int_Glob = 5;
    proc_2(&value);
    EXPECT_EQ(value, 11);
    Ch_1_Glob = 'B';
    proc_2(&value);
    EXPECT_EQ(value, 11);
}

} // namespace
