// Dhrystone, both versions: the enumeration, the globals that the two versions share in name
// and type, and the routines that are the same in versions 1.1 and 2.1.
#pragma once
#include <cstdint>

enum dhry_enum : std::uint8_t { ident_1 = 0, ident_2 = 1, ident_3 = 2, ident_4 = 3, ident_5 = 4 };

// Defined once per program, in its version's procedures file; all start at zero.
extern std::int32_t Int_Glob;
extern std::int32_t Bool_Glob;  // 1 true, 0 false
extern unsigned char Ch_1_Glob; // characters compare as unsigned 8-bit values
extern unsigned char Ch_2_Glob;

// The shared routines are inline definitions so that each version's procedures file holds
// them beside its run body: the plain builds call every one of them (nothing is inlined at
// -O0), the optimised builds may expand them in place.

inline int func_3(dhry_enum e)
{
    dhry_enum Enum_Loc = e;
    return Enum_Loc == ident_3;
}

inline void proc_2(std::int32_t* p)
{
    std::int32_t Int_Loc = *p + 10;
    // Read before it is set only if Ch_1_Glob were not 'A'; ident_1 ends the loop then.
    dhry_enum Enum_Loc = ident_1;
    do {
        if (Ch_1_Glob == 'A') {
            Int_Loc = Int_Loc - 1;
            *p = Int_Loc - Int_Glob;
            Enum_Loc = ident_1;
        }
    } while (Enum_Loc != ident_1);
}

inline void proc_5()
{
    Ch_1_Glob = 'A';
    Bool_Glob = 0;
}

inline void proc_6(dhry_enum e, dhry_enum* out)
{
    *out = e;
    if (!func_3(e)) {
        *out = ident_4;
    }
    switch (e) {
    case ident_1:
        *out = ident_1;
        break;
    case ident_2:
        if (Int_Glob > 100) {
            *out = ident_1;
        } else {
            *out = ident_4;
        }
        break;
    case ident_3:
        *out = ident_2;
        break;
    case ident_4:
        break;
    case ident_5:
        *out = ident_3;
        break;
    default:
        break;
    }
}

inline void proc_7(std::int32_t a, std::int32_t b, std::int32_t* out)
{
    std::int32_t Int_Loc = a + 2;
    *out = b + Int_Loc;
}
