#pragma once
// The element tables of the symbologies, written as bar pattern strings: each digit is the
// width of one element, bar and space alternating. Retail, Code 93 and Code 128 widths are
// in modules; the narrow/wide symbologies use "2" for narrow and "5" for wide.

#include <array>

// Interleaved and standard 2 of 5, digits 0-9: ISO/IEC 16390, character encodation table
// (N = "2", W = "5").
extern const std::array<const char*, 10> kTable25;

// Code 39, values 0-42 for the characters of kCode39Chars, then the start/stop "*":
// ISO/IEC 16388, symbol character encodation table.
extern const char kCode39Chars[];
extern const std::array<const char*, 44> kTable39;

// Code 93, values 0-46: the 43 characters of kCode93Chars, then the shift characters ($), (%),
// (/), (+) held under "[", "]", "{", "}": AIM USS Code 93, character set table.
extern const char kCode93Chars[];
extern const std::array<const char*, 47> kTable93;
extern const char kCode93StartStop[]; // "111141"
extern const char kCode93Stop[];      // start/stop pattern with its termination bar

// Codabar, values 0-19 for the characters of kCodabarChars: EN 798, character encodation
// table (N = "2", W = "5").
extern const char kCodabarChars[];
extern const std::array<const char*, 20> kTableCodabar;

// Code 128 symbol characters, values 0-105: ISO/IEC 15417, table of symbol character
// values and bar/space widths. The stop character is given with its termination bar.
extern const std::array<const char*, 106> kTable128;
extern const char kCode128Stop[]; // "2331112"
enum : int {
    kCode128CodeC = 99,
    kCode128CodeB = 100,
    kCode128FNC1 = 102,
    kCode128StartA = 103,
    kCode128StartB = 104,
    kCode128StartC = 105,
};

// EAN/UPC number sets A (odd parity), B (even parity) and C (right-hand), digits 0-9:
// ISO/IEC 15420, number set encodation table. A and B begin with a space, C with a bar.
extern const std::array<const char*, 10> kEanSetA;
extern const std::array<const char*, 10> kEanSetB;
extern const std::array<const char*, 10> kEanSetC;

// EAN-13 number sets of the left half chosen by the leading digit: ISO/IEC 15420, table of
// number set combinations for the implicit 13th digit.
extern const std::array<const char*, 10> kEan13Parity;
// UPC-E number sets of the six digits chosen by the check digit, number system 0:
// ISO/IEC 15420, UPC-E number set combination table.
extern const std::array<const char*, 10> kUpcEParity;
// Five-digit add-on number sets chosen by its checksum: ISO/IEC 15420, add-on annex.
extern const std::array<const char*, 10> kAddOn5Parity;
// Two-digit add-on number sets chosen by the value mod 4: ISO/IEC 15420, add-on annex.
extern const std::array<const char*, 4> kAddOn2Parity;
