// Dhrystone 1.1: the record, the globals, the procedures in their 1.1 forms and the run body.
#pragma once
#include "dhry_common.h"

#include <cstdint>

constexpr int STR_ROOM = 31; // a text of up to 30 characters and its terminator

// The five fields side by side.
struct dhry_record {
    dhry_record* Ptr_Comp;
    dhry_enum Discr;
    dhry_enum Enum_Comp;
    std::int32_t Int_Comp;
    char Str_Comp[STR_ROOM];
};

constexpr int ARR_1_LENGTH = 51;
constexpr int ARR_2_ROWS = 51;

extern dhry_record* Ptr_Glob;      // the first record
extern dhry_record* Next_Ptr_Glob; // the second record
extern std::int32_t Arr_1_Glob[ARR_1_LENGTH];
extern std::int32_t Array2Glob[ARR_2_ROWS][ARR_2_ROWS];

void proc_1(dhry_record* P);
void proc_3(dhry_record** pp);
void proc_4();
void proc_8(std::int32_t arr1[ARR_1_LENGTH], std::int32_t arr2[][ARR_2_ROWS], std::int32_t a, std::int32_t b);
dhry_enum func_1(unsigned char c1, unsigned char c2);
int func_2(const char s1[STR_ROOM], const char s2[STR_ROOM]);

// The locals of the driver that the run body reads and leaves.
struct dhry_1_1_locals {
    std::int32_t Int_1_Loc;
    std::int32_t Int_2_Loc;
    std::int32_t Int_3_Loc;
    dhry_enum Enum_Loc;
    char Str_1_Loc[STR_ROOM];
    char Str_2_Loc[STR_ROOM];
};

// Allocates the two records (kept to the end of the program), fills the first one and
// Str_1_Loc. False when a record cannot be allocated.
bool set_up_records(dhry_1_1_locals& locals);

// The timed work of one pass: the run body run_count times, on plain locals of its own that
// start from and end in locals.
void execute_runs(std::uint32_t run_count, dhry_1_1_locals& locals);
