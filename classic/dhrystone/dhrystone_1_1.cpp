// Dhrystone 1.1: globals, the procedures in their 1.1 forms and the run body. The run body
// sits in this file with the procedures so that an optimised build may expand them in
// place; the plain build calls each one.
#include "dhrystone_1_1.h"

#include <cstring>
#include <new>

std::int32_t Int_Glob;
std::int32_t Bool_Glob;
unsigned char Ch_1_Glob;
unsigned char Ch_2_Glob;
dhry_record* Ptr_Glob;
dhry_record* Next_Ptr_Glob;
std::int32_t Arr_1_Glob[ARR_1_LENGTH];
std::int32_t Array2Glob[ARR_2_ROWS][ARR_2_ROWS];

// Every use of the next record reads P->Ptr_Comp again.
void proc_1(dhry_record* P)
{
    *P->Ptr_Comp = *Ptr_Glob;
    P->Int_Comp = 5;
    P->Ptr_Comp->Int_Comp = P->Int_Comp;
    P->Ptr_Comp->Ptr_Comp = P->Ptr_Comp;
    proc_3(&P->Ptr_Comp->Ptr_Comp);
    if (P->Ptr_Comp->Discr == ident_1) {
        P->Ptr_Comp->Int_Comp = 6;
        proc_6(P->Enum_Comp, &P->Ptr_Comp->Enum_Comp);
        P->Ptr_Comp->Ptr_Comp = Ptr_Glob->Ptr_Comp;
        proc_7(P->Ptr_Comp->Int_Comp, 10, &P->Ptr_Comp->Int_Comp);
    } else {
        *P = *P->Ptr_Comp;
    }
}

void proc_3(dhry_record** pp)
{
    if (Ptr_Glob != nullptr) {
        *pp = Ptr_Glob->Ptr_Comp;
    } else {
        Int_Glob = 100;
    }
    proc_7(10, Int_Glob, &Ptr_Glob->Int_Comp);
}

// The OR stays in the local.
void proc_4()
{
    int Bool_Loc = Ch_1_Glob == 'A';
    Bool_Loc = Bool_Loc | Bool_Glob;
    Ch_2_Glob = 'B';
}

void proc_8(std::int32_t arr1[ARR_1_LENGTH], std::int32_t arr2[][ARR_2_ROWS], std::int32_t a, std::int32_t b)
{
    std::int32_t Int_Loc = a + 5;
    arr1[Int_Loc] = b;
    arr1[Int_Loc + 1] = arr1[Int_Loc];
    arr1[Int_Loc + 30] = Int_Loc;
    for (std::int32_t Int_Index = Int_Loc; Int_Index <= Int_Loc + 1; ++Int_Index) {
        arr2[Int_Loc][Int_Index] = Int_Loc;
    }
    // The cell counts the runs of a pass, and the unsigned run count of 1.1 lets a pass have
    // 2^31 runs or more: the increment wraps modulo 2^32 like the count (the driver compares
    // the two as unsigned) instead of overflowing the signed cell.
    arr2[Int_Loc][Int_Loc - 1] =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(arr2[Int_Loc][Int_Loc - 1]) + 1u);
    arr2[Int_Loc + 20][Int_Loc] = arr1[Int_Loc];
    Int_Glob = 5;
}

dhry_enum func_1(unsigned char c1, unsigned char c2)
{
    unsigned char Ch_1_Loc = c1;
    unsigned char Ch_2_Loc = Ch_1_Loc;
    if (Ch_2_Loc != c2) {
        return ident_1;
    }
    return ident_2;
}

int func_2(const char s1[STR_ROOM], const char s2[STR_ROOM])
{
    std::int32_t Int_Loc = 1;
    unsigned char Ch_Loc = 'A'; // set on the loop's first pass in every run
    while (Int_Loc <= 1) {
        if (func_1(s1[Int_Loc], s2[Int_Loc + 1]) == ident_1) {
            Ch_Loc = 'A';
            Int_Loc = Int_Loc + 1;
        }
    }
    if (Ch_Loc >= 'W' && Ch_Loc <= 'Z') {
        Int_Loc = 7;
    }
    if (Ch_Loc == 'X') {
        return 1;
    }
    if (std::strcmp(s1, s2) > 0) {
        Int_Loc = Int_Loc + 7;
        return 1;
    }
    return 0;
}

bool set_up_records(dhry_1_1_locals& locals)
{
    Next_Ptr_Glob = new (std::nothrow) dhry_record;
    Ptr_Glob = new (std::nothrow) dhry_record;
    if (Next_Ptr_Glob == nullptr || Ptr_Glob == nullptr) {
        return false;
    }
    // The second record is left unset: the first run's proc_1 copies the first into it.
    Ptr_Glob->Ptr_Comp = Next_Ptr_Glob;
    Ptr_Glob->Discr = ident_1;
    Ptr_Glob->Enum_Comp = ident_3;
    Ptr_Glob->Int_Comp = 40;
    std::strcpy(Ptr_Glob->Str_Comp, "DHRYSTONE PROGRAM, SOME STRING");
    std::strcpy(locals.Str_1_Loc, "DHRYSTONE PROGRAM, 1'ST STRING");
    return true;
}

void execute_runs(std::uint32_t run_count, dhry_1_1_locals& locals)
{
    std::int32_t Int_1_Loc = locals.Int_1_Loc;
    std::int32_t Int_2_Loc = locals.Int_2_Loc;
    std::int32_t Int_3_Loc = locals.Int_3_Loc;
    dhry_enum Enum_Loc = locals.Enum_Loc;
    char Str_1_Loc[STR_ROOM];
    char Str_2_Loc[STR_ROOM];
    unsigned char ch_index;
    std::memcpy(Str_1_Loc, locals.Str_1_Loc, STR_ROOM);
    std::memcpy(Str_2_Loc, locals.Str_2_Loc, STR_ROOM);

    for (std::uint32_t run = 0; run < run_count; ++run) {
        proc_5();
        proc_4();
        Int_1_Loc = 2;
        Int_2_Loc = 3;
        std::strcpy(Str_2_Loc, "DHRYSTONE PROGRAM, 2'ND STRING");
        Enum_Loc = ident_2;
        Bool_Glob = !func_2(Str_1_Loc, Str_2_Loc);
        while (Int_1_Loc < Int_2_Loc) {
            Int_3_Loc = 5 * Int_1_Loc - Int_2_Loc;
            proc_7(Int_1_Loc, Int_2_Loc, &Int_3_Loc);
            Int_1_Loc = Int_1_Loc + 1;
        }
        proc_8(Arr_1_Glob, Array2Glob, Int_1_Loc, Int_3_Loc);
        proc_1(Ptr_Glob);
        for (ch_index = 'A'; ch_index <= Ch_2_Glob; ++ch_index) {
            if (Enum_Loc == func_1(ch_index, 'C')) {
                proc_6(ident_1, &Enum_Loc);
            }
        }
        Int_3_Loc = Int_2_Loc * Int_1_Loc;
        Int_2_Loc = Int_3_Loc / Int_1_Loc;
        Int_2_Loc = 7 * (Int_3_Loc - Int_2_Loc) - Int_1_Loc;
        proc_2(&Int_1_Loc);
    }

    locals.Int_1_Loc = Int_1_Loc;
    locals.Int_2_Loc = Int_2_Loc;
    locals.Int_3_Loc = Int_3_Loc;
    locals.Enum_Loc = Enum_Loc;
    std::memcpy(locals.Str_2_Loc, Str_2_Loc, STR_ROOM);
}
