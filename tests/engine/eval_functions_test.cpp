// The 35 functions: recognition, values, domain errors and the splice.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/eval_test_helpers.h"
#include "tests/support/row.h"

namespace nk::test {
namespace {

using EvalFunctions = EvalTest;

TEST_F(EvalFunctions, Values) {
    expectRows(
        {
            EvalRow{u"ABS(-3)", u" 3", {}},
            EvalRow{u"ATN(1)*4", u" 3.14159265358979", {}},
            EvalRow{u"COS(0)", u" 1", {}},
            EvalRow{u"EXP(1)", u" 2.71828182845905", {}},
            EvalRow{u"FIX(-2.5)", u"-2", {}},
            EvalRow{u"INT(-2.5)", u"-3", {}},
            EvalRow{u"LOG(10)", u" 2.30258509299405", {}},
            EvalRow{u"SGN(-0.1)", u"-1", {}},
            EvalRow{u"SGN(0)", u" 0", {}},
            EvalRow{u"SGN(3)", u" 1", {}},
            EvalRow{u"SIN(30度)", u" .5", {}},
            EvalRow{u"SQR(2)", u" 1.4142135623731", {}},
            EvalRow{u"TAN(1)", u" 1.5574077246549", {}},
            EvalRow{u"SEC(1)", u" 1.85081571768093", {}},
            EvalRow{u"COSEC(1)", u" 1.18839510577812", {}},
            EvalRow{u"COTAN(1)", u" .642092615934331", {}},
            EvalRow{u"ARCSIN(0.5)", u" .523598775598299", {}},
            EvalRow{u"ARCCOS(0.5)", u" 1.0471975511966", {}},
            EvalRow{u"ARCSEC(2)", u" 1.0471975511966", {}},
            EvalRow{u"ARCSEC(-2)", u" 2.0943951023932", {}},
            EvalRow{u"ARCCOSEC(2)", u" .523598775598299", {}},
            EvalRow{u"ARCCOSEC(-2)", u"-.523598775598299", {}},
            EvalRow{u"ARCCOTAN(1)", u" .785398163397448", {}},
            EvalRow{u"ARCCOTAN(-1)", u" 2.35619449019234", {}},
            // the ends of the domains
            EvalRow{u"ARCSIN(1)", u" 1.5707963267949", {}},
            EvalRow{u"ARCSIN(-1)", u"-1.5707963267949", {}},
            EvalRow{u"ARCCOS(1)", u" 0", {}},
            EvalRow{u"ARCCOS(-1)", u" 3.14159265358979", {}},
            EvalRow{u"ARCSEC(1)", u" 0", {}},
            EvalRow{u"ARCSEC(-1)", u" 3.14159265358979", {}},
            EvalRow{u"ARCCOSEC(1)", u" 1.5707963267949", {}},
            EvalRow{u"ARCCOSEC(-1)", u"-1.5707963267949", {}},
            EvalRow{u"ARCSEC(10^200)", u" 1.5707963267949", {}},
            EvalRow{u"HSIN(1)", u" 1.1752011936438", {}},
            EvalRow{u"HCOS(1)", u" 1.54308063481524", {}},
            EvalRow{u"HTAN(1)", u" .761594155955765", {}},
            EvalRow{u"HSEC(1)", u" .648054273663885", {}},
            EvalRow{u"HCOSEC(1)", u" .850918128239322", {}},
            EvalRow{u"HCOTAN(1)", u" 1.31303528549933", {}},
            EvalRow{u"HARCSIN(1)", u" .881373587019543", {}},
            EvalRow{u"HARCCOS(2)", u" 1.31695789692482", {}},
            EvalRow{u"HARCTAN(0.5)", u" .549306144334055", {}},
            EvalRow{u"HARCSEC(0.5)", u" 1.31695789692482", {}},
            EvalRow{u"HARCCOSEC(2)", u" .481211825059603", {}},
            EvalRow{u"HARCCOSEC(-1)", u"-.881373587019543", {}},
            EvalRow{u"HARCCOTAN(2)", u" .549306144334055", {}},
            EvalRow{u"TAX(1000)", u" 50", {}},
            EvalRow{u"TAXIN(1000)", u" 1050", {}},
            EvalRow{u"TAXRM(1050)", u" 1000", {}},
        },
        &EvalFunctions::main);
}

// Reference values from a 50-digit computation of the usual definition at the
// double each argument text reads as, rounded to 15 digits.
TEST_F(EvalFunctions, UsualDefinitionsWhereTheTextbookFormulasFail) {
    expectRows(
        {
            EvalRow{u"HTAN(1000)", u" 1", {}},
            EvalRow{u"HTAN(710)", u" 1", {}},
            EvalRow{u"HCOTAN(1000)", u" 1", {}},
            EvalRow{u"HCOS(710)", u" 1.11699738308086E+308", {}},
            EvalRow{u"HSEC(1000)", u" 0", {}},
            EvalRow{u"HARCSIN(-100000000)", u"-19.1138279245123", {}},
            EvalRow{u"HARCSIN(-10000000)", u"-16.8112428315183", {}},
            EvalRow{u"HSIN(0.000000000000001)", u" 1E-15", {}},
            EvalRow{u"HARCCOSEC(10000000000000000)", u" 1E-16", {}},
            EvalRow{u"ARCCOTAN(10000000000000000)", u" 1E-16", {}},
            EvalRow{u"ARCCOTAN(100000000)", u" 1E-08", {}},
            // the value at the double the text reads as: 1 - x carries its rounding
            // (at the decimal 0.99999999 itself it would be .000141421356355161)
            EvalRow{u"ARCCOS(0.99999999)", u" .000141421356710465", {}},
            // likewise (.000141421355648054 at the decimal)
            EvalRow{u"ARCSEC(1.00000001)", u" .000141421355218312", {}},
            EvalRow{u"HCOSEC(0.000001)", u" 999999.999999833", {}},
        },
        &EvalFunctions::main);
}

// Tiny and large arguments, the ends of the domains, poles, overflow (error 27)
// and underflow (0); 1 - 2^-27 and 1 + 2^-26 are written out exactly.
TEST_F(EvalFunctions, RegionsOfEachFunction) {
    expectRows(
        {
            EvalRow{u"SIN(1000000)", u"-.349993502171293", {}},
            EvalRow{u"SIN(10^22)", u"-.852200849767189", {}},
            // 10^126 is the double 1E126 reads, in every build
            EvalRow{u"SIN(10^126)", u"-.254282004523481", {}},
            EvalRow{u"COS(0.00000001)", u" 1", {}},
            EvalRow{u"COS(1000000)", u" .936752127533145", {}},
            EvalRow{u"COS(1.5707963267949)", u"-3.49148133884313E-15", {}},
            EvalRow{u"COS(10^22)", u" .523214785395139", {}},
            EvalRow{u"TAN(0.00000000000000000001)", u" 1E-20", {}},
            EvalRow{u"TAN(1000000)", u"-.373624453987599", {}},
            EvalRow{u"SEC(1.5707963267949)", u"-286411383293069", {}},
            EvalRow{u"SEC(1000000)", u" 1.0675182586811", {}},
            EvalRow{u"COSEC(0.00000000000000000001)", u" 1E+20", {}},
            EvalRow{u"COSEC(3.14159265358979)", u" 309493162808962", {}},
            EvalRow{u"COTAN(0.00000000000000000001)", u" 1E+20", {}},
            EvalRow{u"COTAN(1.5707963267949)", u"-3.49148133884313E-15", {}},
            EvalRow{u"ATN(0.00000000000000000001)", u" 1E-20", {}},
            EvalRow{u"ATN(10^300)", u" 1.5707963267949", {}},
            EvalRow{u"ATN(-100000000)", u"-1.5707963167949", {}},
            EvalRow{u"EXP(0.00000000000000000001)", u" 1", {}},
            EvalRow{u"EXP(709)", u" 8.21840746155497E+307", {}},
            EvalRow{u"EXP(-700)", u" 9.85967654375977E-305", {}},
            // below the normal doubles a value keeps the digits its double holds
            EvalRow{u"EXP(-708.5)", u" 2.00613230533131E-308", {}},
            EvalRow{u"EXP(-740)", u" 4.2E-322", {}},
            EvalRow{u"EXP(-745)", u" 5E-324", {}},
            EvalRow{u"EXP(-800)", u" 0", {}},
            EvalRow{u"LOG(0.00000000000000000001)", u"-46.0517018598809", {}},
            EvalRow{u"LOG(10^300)", u" 690.775527898214", {}},
            EvalRow{u"LOG(1.00000001)", u" 9.99999988922529E-09", {}},
            EvalRow{u"SQR(0.00000000000000000001)", u" 1E-10", {}},
            EvalRow{u"SQR(10^300)", u" 1E+150", {}},
            EvalRow{u"ARCSIN(0.00000000000000000001)", u" 1E-20", {}},
            EvalRow{u"ARCSIN(0.999999992549419403076171875)", u" 1.57067425648232", {}},
            EvalRow{u"ARCSIN(-0.5)", u"-.523598775598299", {}},
            EvalRow{u"ARCCOS(0.00000000000000000001)", u" 1.5707963267949", {}},
            EvalRow{u"ARCCOS(0.999999992549419403076171875)", u" .000122070312575791", {}},
            EvalRow{u"ARCCOS(-0.999999992549419403076171875)", u" 3.14147058327722", {}},
            EvalRow{u"ARCSEC(1.000000014901161193847656250)", u" .000172633490428772", {}},
            EvalRow{u"ARCSEC(-1.000000014901161193847656250)", u" 3.14142002009936", {}},
            EvalRow{u"ARCSEC(-10^300)", u" 1.5707963267949", {}},
            EvalRow{u"ARCCOSEC(1.000000014901161193847656250)", u" 1.57062369330447", {}},
            EvalRow{u"ARCCOSEC(-1.000000014901161193847656250)", u"-1.57062369330447", {}},
            EvalRow{u"ARCCOSEC(-10^300)", u"-1E-300", {}},
            EvalRow{u"ARCCOTAN(-10000000000000000)", u" 3.14159265358979", {}},
            EvalRow{u"ARCCOTAN(0)", u" 1.5707963267949", {}},
            EvalRow{u"ARCCOTAN(0.00000000000000000001)", u" 1.5707963267949", {}},
            EvalRow{u"HSIN(710)", u" 1.11699738308086E+308", {}},
            EvalRow{u"HSIN(-710)", u"-1.11699738308086E+308", {}},
            EvalRow{u"HSIN(711)", u" 0", {27}},
            EvalRow{u"HSIN(0.00000000000000000001)", u" 1E-20", {}},
            EvalRow{u"HCOS(-710)", u" 1.11699738308086E+308", {}},
            EvalRow{u"HCOS(711)", u" 0", {27}},
            EvalRow{u"HCOS(0.00000001)", u" 1", {}},
            EvalRow{u"HTAN(-1000)", u"-1", {}},
            EvalRow{u"HTAN(0.00000000000000000001)", u" 1E-20", {}},
            EvalRow{u"HTAN(0.5)", u" .46211715726001", {}},
            EvalRow{u"HSEC(700)", u" 1.97193530875195E-304", {}},
            EvalRow{u"HSEC(710)", u" 8.95257245135026E-309", {}},
            // where cosh overflows, its reciprocal keeps the digits its double holds
            EvalRow{u"HSEC(711)", u" 3.29346735044958E-309", {}},
            EvalRow{u"HSEC(-745)", u" 5E-324", {}},
            EvalRow{u"HCOSEC(-720)", u"-4.06446160484E-313", {}},  // the nearest double's digits
            EvalRow{u"HSEC(-1000)", u" 0", {}},
            EvalRow{u"HSEC(0.00000001)", u" 1", {}},
            EvalRow{u"HCOSEC(1000)", u" 0", {}},
            EvalRow{u"HCOSEC(-700)", u"-1.97193530875195E-304", {}},
            EvalRow{u"HCOSEC(0.00000000000000000001)", u" 1E+20", {}},
            EvalRow{u"HCOTAN(0.00000000000000000001)", u" 1E+20", {}},
            EvalRow{u"HCOTAN(-1000)", u"-1", {}},
            EvalRow{u"HCOTAN(0.000001)", u" 1000000.00000033", {}},
            EvalRow{u"HARCSIN(0.00000000000000000001)", u" 1E-20", {}},
            EvalRow{u"HARCSIN(10^300)", u" 691.468675078774", {}},
            EvalRow{u"HARCSIN(-0.000001)", u"-9.99999999999833E-07", {}},
            EvalRow{u"HARCCOS(1.000000014901161193847656250)", u" .000172633491286252", {}},
            EvalRow{u"HARCCOS(10^300)", u" 691.468675078774", {}},
            EvalRow{u"HARCCOS(1)", u" 0", {}},
            EvalRow{u"HARCCOS(0.999999992549419403076171875)", u" 0", {27}},
            EvalRow{u"HARCTAN(0.999999992549419403076171875)", u" 9.70406052597659", {}},
            EvalRow{u"HARCTAN(-0.00000000000000000001)", u"-1E-20", {}},
            EvalRow{u"HARCTAN(-1)", u" 0", {27}},
            EvalRow{u"HARCTAN(1.5)", u" 0", {27}},
            EvalRow{u"HARCSEC(0.999999992549419403076171875)", u" .000122070312878956", {}},
            EvalRow{u"HARCSEC(1)", u" 0", {}},
            EvalRow{u"HARCSEC(10^(-300))", u" 691.468675078774", {}},
            EvalRow{u"HARCSEC(0.00000001)", u" 19.1138279245123", {}},
            EvalRow{u"HARCSEC(0)", u" 0", {27}},
            EvalRow{u"HARCCOSEC(10^(-300))", u" 691.468675078774", {}},
            EvalRow{u"HARCCOSEC(-10^(-300))", u"-691.468675078774", {}},
            EvalRow{u"HARCCOSEC(-10000000000000000)", u"-1E-16", {}},
            EvalRow{u"HARCCOSEC(0.5)", u" 1.44363547517881", {}},
            EvalRow{u"HARCCOTAN(1.000000014901161193847656250)", u" 9.35748694128455", {}},
            EvalRow{u"HARCCOTAN(-1.000000014901161193847656250)", u"-9.35748694128455", {}},
            EvalRow{u"HARCCOTAN(10000000000000000)", u" 1E-16", {}},
            EvalRow{u"HARCCOTAN(10^300)", u" 1E-300", {}},
        },
        &EvalFunctions::main);
}

// The last argument inside each domain and the first outside it (error 27, or
// 30 to 32): the engine decides, whatever a C library returns there.
TEST_F(EvalFunctions, EveryDomainEnd) {
    expectRows(
        {
            EvalRow{u"EXP(709.782712893384)", u" 1.79769313486227E+308", {}},
            EvalRow{u"EXP(709.7827128933841)", u" 0", {27}},
            EvalRow{u"HSIN(710.4758600739439)", u" 1.79769313486217E+308", {}},
            EvalRow{u"HSIN(-710.475860073944)", u" 0", {27}},
            EvalRow{u"HCOS(-710.4758600739439)", u" 1.79769313486217E+308", {}},
            EvalRow{u"HCOS(710.475860073944)", u" 0", {27}},
            EvalRow{u"LOG(10^(-323))", u"-743.746924740821", {}},
            EvalRow{u"LOG(0)", u" 0", {32}},
            EvalRow{u"LOG(-10^(-323))", u" 0", {31}},
            EvalRow{u"SQR(0)", u" 0", {}},
            EvalRow{u"SQR(-10^(-323))", u" 0", {30}},
            EvalRow{u"ARCSIN(-1)", u"-1.5707963267949", {}},
            EvalRow{u"ARCSIN(-1.0000000000000002)", u" 0", {27}},
            EvalRow{u"ARCCOS(1)", u" 0", {}},
            EvalRow{u"ARCCOS(1.0000000000000002)", u" 0", {27}},
            EvalRow{u"ARCSEC(1.0000000000000002)", u" 2.1073424255447E-08", {}},
            EvalRow{u"ARCSEC(-0.9999999999999999)", u" 0", {27}},
            EvalRow{u"ARCCOSEC(-1.0000000000000002)", u"-1.57079630572147", {}},
            EvalRow{u"ARCCOSEC(0.9999999999999999)", u" 0", {27}},
            EvalRow{u"HARCCOS(1.0000000000000002)", u" 2.1073424255447E-08", {}},
            EvalRow{u"HARCCOS(0.9999999999999999)", u" 0", {27}},
            EvalRow{u"HARCCOS(-1)", u" 0", {27}},
            // half of the negative arguments once came back as a value in the page
            EvalRow{u"HARCCOS(-48175655)", u" 0", {27}},
            EvalRow{u"HARCTAN(0.9999999999999999)", u" 18.7149738751185", {}},
            EvalRow{u"HARCTAN(-0.9999999999999999)", u"-18.7149738751185", {}},
            EvalRow{u"HARCTAN(1)", u" 0", {27}},
            EvalRow{u"HARCTAN(-1)", u" 0", {27}},
            EvalRow{u"HARCSEC(10^(-323))", u" 744.440071921381", {}},
            EvalRow{u"HARCSEC(0.9999999999999999)", u" 1.49011611938477E-08", {}},
            EvalRow{u"HARCSEC(1)", u" 0", {}},
            EvalRow{u"HARCSEC(1.0000000000000002)", u" 0", {27}},
            EvalRow{u"HARCSEC(0)", u" 0", {27}},
            EvalRow{u"HARCCOSEC(10^(-323))", u" 744.440071921381", {}},
            EvalRow{u"HARCCOSEC(0)", u" 0", {27}},
            EvalRow{u"HARCCOTAN(1.0000000000000002)", u" 18.3684002848386", {}},
            EvalRow{u"HARCCOTAN(-1.0000000000000002)", u"-18.3684002848386", {}},
            EvalRow{u"HARCCOTAN(1)", u" 0", {27}},
            EvalRow{u"HARCCOTAN(-1)", u" 0", {27}},
            EvalRow{u"HCOSEC(10^(-300))", u" 1E+300", {}},
            EvalRow{u"HCOSEC(0)", u" 0", {27}},
            EvalRow{u"HCOTAN(-10^(-300))", u"-1E+300", {}},
            EvalRow{u"HCOTAN(0)", u" 0", {27}},
            EvalRow{u"COSEC(0)", u" 0", {27}},
            EvalRow{u"COTAN(0)", u" 0", {27}},
        },
        &EvalFunctions::main);
}

// An argument written in degrees is computed in degrees: a whole multiple of
// 90 degrees is exact, and the rest is right to the 15th digit near half and
// whole turns, where radians lose digits to π's rounding. The references are
// the functions at the exact angle.
TEST_F(EvalFunctions, DegreesAreComputedInDegrees) {
    expectRows(
        {
            EvalRow{u"SIN(30度)", u" .5", {}},
            EvalRow{u"COS(60°)", u" .5", {}},
            EvalRow{u"TAN(45度)", u" 1", {}},
            EvalRow{u"TAN(135度)", u"-1", {}},
            // √2/2 = .70710678118654752…, at every odd multiple of 45 degrees
            EvalRow{u"SIN(45度)", u" .707106781186548", {}},
            EvalRow{u"SIN(-135度)", u"-.707106781186548", {}},
            EvalRow{u"SIN(45度)-COS(45度)", u" 0", {}},
            EvalRow{u"COS(315度)", u" .707106781186548", {}},
            EvalRow{u"COS(269.5°)", u"-.00872653549837393", {}},
            EvalRow{u"SIN(359.5度)", u"-.00872653549837393", {}},
            EvalRow{u"SIN(-359.5度)", u" .00872653549837393", {}},
            EvalRow{u"SIN(180.5度)", u"-.00872653549837393", {}},
            EvalRow{u"COS(90.5度)", u"-.00872653549837393", {}},
            EvalRow{u"TAN(89.5度)", u" 114.58865012931", {}},
            EvalRow{u"TAN(179.5度)", u"-.00872686779075879", {}},
            EvalRow{u"SEC(89.5度)", u" 114.59301348013", {}},
            EvalRow{u"COSEC(0.5度)", u" 114.59301348013", {}},
            EvalRow{u"COTAN(90.5度)", u"-.00872686779075879", {}},
            // at the doubles 180.00000001 and 89.999999 read as (radians lost the 9th digit)
            EvalRow{u"SIN(180.00000001度)", u"-1.74533063653454E-10", {}},
            EvalRow{u"TAN(89.999999度)", u" 57295779.6577403", {}},
            // the forms of a degree value: the mark multiplied into each term
            EvalRow{u"COS((45+45)度)", u" 0", {}},
            EvalRow{u"COS(2*45度)", u" 0", {}},
            EvalRow{u"COS(45度*2)", u" 0", {}},
            EvalRow{u"TAN(45度*2)", u" 0", {27}},
            EvalRow{u"COS(30度*3)", u" 0", {}},
            EvalRow{u"COS(30度+60度)", u" 0", {}},
            EvalRow{u"SIN(-90度)", u"-1", {}},
            EvalRow{u"SIN(((90度)))", u" 1", {}},
            EvalRow{u"SIN(180/2度)", u" 1", {}},
            EvalRow{u"SIN(度*90)", u" 1", {}},
            EvalRow{u"SIN(INT(90.5)度)", u" 1", {}},
            EvalRow{u"SIN(SIN(90度)*90度)", u" 1", {}},
            EvalRow{u"SIN(100000000000000000000度)", u"-.984807753012208", {}},
            // a lone mark is one degree, signs before it and before a group turn it
            EvalRow{u"SIN(度)", u" .0174524064372835", {}},
            EvalRow{u"SIN(-度)", u"-.0174524064372835", {}},
            EvalRow{u"SIN(--90度)", u"-1", {}},
            EvalRow{u"COS(-(90度))", u" 0", {}},
            EvalRow{u"SIN(-(-(30度+60度)))", u" 1", {}},
            EvalRow{u"SIN(+(-(270度)))", u" 1", {}},
            // a term that is zero in any unit leaves the rest in degrees: "2*" is 2*0
            EvalRow{u"COS(2*-90度)", u" 0", {}},
            EvalRow{u"SIN(2*-90度)", u"-1", {}},
            EvalRow{u"COS(0-90度)", u" 0", {}},
            EvalRow{u"SIN(0.0+90度+0)", u" 1", {}},
            EvalRow{u"SIN(3*2*-30度+120度)", u" 1", {}},
            // the levels' rules hold as before: "*" after nothing multiplies 0,
            // and what the mark multiplies raises its errors once
            EvalRow{u"SIN(*度)", u" 0", {}},
            EvalRow{u"SIN(LOG(0)度)", u" 0", {32}},
            EvalRow{u"SIN(1/0度+1/0度)", u" 0", {19}},
            // not degrees: a mixed sum, the mark divided by or in a remainder
            EvalRow{u"SIN(30度+1)", u" .998886402325218", {}},
            EvalRow{u"COS(1-90度)", u" .841470984807897", {}},
            EvalRow{u"COS(2^-90度)", u" .841470984807897", {}},
            EvalRow{u"SIN(9000/度)", u" .840094554564198", {}},
            EvalRow{u"SIN(90度%2)", u" 0", {}},
        },
        &EvalFunctions::main);
}

// Whole multiples of a right angle in degrees: 0, ±1, or error 27 at a pole,
// for every n and both marks; nothing near them is snapped.
TEST_F(EvalFunctions, WholeMultiplesOfNinetyDegreesAreExact) {
    struct Fn {
        const char16_t* name;
        const char16_t* values[4];  // at 0, 90, 180, 270 degrees; nullptr: a pole
    };
    const Fn fns[] = {
        {u"SIN", {u" 0", u" 1", u" 0", u"-1"}},       {u"COS", {u" 1", u" 0", u"-1", u" 0"}},
        {u"TAN", {u" 0", nullptr, u" 0", nullptr}},   {u"SEC", {u" 1", nullptr, u"-1", nullptr}},
        {u"COSEC", {nullptr, u" 1", nullptr, u"-1"}}, {u"COTAN", {nullptr, u" 0", nullptr, u" 0"}},
    };
    auto check = [&](long long n, const Text& argument) {
        const long long quarter = ((n % 4) + 4) % 4;
        for (const Fn& f : fns) {
            const Outcome o = main(Text(f.name) + u"(" + argument + u")");
            const char16_t* want = f.values[quarter];
            if (want) {
                EXPECT_EQ(o.value, want) << toUtf8(f.name) << " " << toUtf8(argument);
                EXPECT_TRUE(o.errors.empty()) << toUtf8(f.name) << " " << toUtf8(argument);
            } else {
                EXPECT_EQ(o.errors, std::vector<int>{27})
                    << toUtf8(f.name) << " " << toUtf8(argument);
            }
        }
    };
    for (long long n = -800; n <= 800; ++n) {
        const Text degrees = fromUtf8(std::to_string(90 * n));
        check(n, degrees + u"度");
        if (n % 7 == 0) check(n, degrees + u"°");
    }
    for (long long n = 1; n < 100000000000LL; n = n * 3 + 1) {
        check(n, fromUtf8(std::to_string(n)) + u"*90度");
        check(-n, u"-" + fromUtf8(std::to_string(90 * n)) + u"度");
    }
}

// A radian argument written as a whole multiple of a right angle with the
// constant π is one exactly; one written otherwise keeps its value.
TEST_F(EvalFunctions, RightAnglesWrittenWithPi) {
    expectRows(
        {
            EvalRow{u"SIN(PAI)", u" 0", {}},
            EvalRow{u"SIN(2π)", u" 0", {}},
            EvalRow{u"COS(π/2)", u" 0", {}},
            EvalRow{u"COS(3PAI/2)", u" 0", {}},
            EvalRow{u"COS(-π*3/2)", u" 0", {}},
            EvalRow{u"SIN((3/2)*PAI)", u"-1", {}},
            EvalRow{u"SIN(π*90/180)", u" 1", {}},
            EvalRow{u"SIN(π/3*3)", u" 0", {}},
            EvalRow{u"SIN( π * 5 / 2 )", u" 1", {}},
            EvalRow{u"COS(π2)", u" 1", {}},
            EvalRow{u"TAN(PAI/2)", u" 0", {27}},
            EvalRow{u"COTAN(-π/2)", u" 0", {}},
            EvalRow{u"SEC(100π)", u" 1", {}},
            EvalRow{u"COSEC(PAI)", u" 0", {27}},
            EvalRow{u"SIN(100000000000000000000π)", u" 0", {}},
            // not a multiple of a right angle, or not only π and numbers: the value stands
            EvalRow{u"SIN(π/6)", u" .5", {}},
            EvalRow{u"SIN(π*π)", u"-.430301217000092", {}},
            EvalRow{u"SIN(1/π)", u" .312961796207787", {}},
            EvalRow{u"SIN(π+0.000000000000001)", u"-7.6571373978539E-16", {}},
            EvalRow{u"SIN(π*1.00000000000001)", u"-3.14078692194397E-14", {}},
            // a function's value is a number text like any other
            EvalRow{u"SIN(ABS(π))", u" 3.23108914886517E-15", {}},
            EvalRow{u"SIN(2*-π)", u"-1.22464679914735E-16", {}},
            // π's 15-digit texts are numbers like any other
            EvalRow{u"SIN(3.14159265358979)", u" 3.23108914886517E-15", {}},
            EvalRow{u"SIN(ATN(1)*4)", u" 1.45473230946492E-15", {}},
            EvalRow{u"TAN(1.5707963267949)", u"-286411383293069", {}},
            EvalRow{u"SIN(0.00000000000000000001)", u" 1E-20", {}},
        },
        &EvalFunctions::main);
}

// No number a user types changes its value: the texts of up to 12 and of 15
// significant digits nearest every multiple k·π/2 (k up to 20,000, then a
// spread up to 2^40) give what the C library gives at the double they read as.
// On the old window of 3·2^-53 around k·π/2 thousands of them were taken for
// right angles.
TEST_F(EvalFunctions, TypedNumbersKeepTheirValue) {
    expectRows(
        {
            EvalRow{u"SIN(80143857)", u"-1.47728468179659E-08", {}},
            EvalRow{u"COS(8248.251512)", u"-1.41754318702609E-12", {}},
            EvalRow{u"TAN(42781604)", u"-85369290.4124773", {}},
        },
        &EvalFunctions::main);
    // The positional text of x with `digits` significant digits, rounded down
    // or up at the last.
    auto text = [](double x, int digits, bool up) {
        const int before = static_cast<int>(std::floor(std::log10(x))) + 1;
        const int decimals = std::max(digits - before, 0);
        const double scale = std::pow(10.0, decimals);
        const double units = up ? std::ceil(x * scale) : std::floor(x * scale);
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.0f", units);
        std::string s = buf;
        if (decimals > 0) {
            while (s.size() <= static_cast<std::size_t>(decimals)) s.insert(0, "0");
            s.insert(s.size() - static_cast<std::size_t>(decimals), ".");
        }
        return s;
    };
    std::vector<double> ks;
    for (int k = 1; k <= 20000; ++k) ks.push_back(k);
    for (double k = 20011; k < 0x1p40; k = std::floor(k * 1.37) + 1) ks.push_back(k);
    int checked = 0;
    for (const double k : ks) {
        const double x = k * (std::numbers::pi / 2);
        for (const int digits : {12, 15})
            for (const bool up : {false, true}) {
                const std::string t = text(x, digits, up);
                const double v = leadingValue(fromUtf8(t));
                const Outcome s = main(u"SIN(" + fromUtf8(t) + u")");
                const Outcome c = main(u"COS(" + fromUtf8(t) + u")");
                ASSERT_EQ(s.value, numberText(std::sin(v))) << t;
                ASSERT_EQ(c.value, numberText(std::cos(v))) << t;
                ++checked;
            }
    }
    EXPECT_GT(checked, 80000);
}

TEST_F(EvalFunctions, RecognitionAndSplicing) {
    expectRows(
        {
            EvalRow{u"sin(30度)", u" .5", {}},
            EvalRow{u"2SIN(30度)", u" 1", {}},
            EvalRow{u"SIN(30度)^2+COS(30度)^2", u" 1", {}},
            EvalRow{u"SIN(1)+COS(2)", u" .425324148260755", {}},
            EvalRow{u"SIN(SIN(1))", u" .745624141665558", {}},
            // the value spliced after "SIN" calls SIN again
            EvalRow{u"SINSIN(1)", u" .745624141665558", {}},
            EvalRow{u"ABS(SIN(-1))", u" .841470984807897", {}},
            EvalRow{u"SIN(ABS(-1))", u" .841470984807897", {}},
            EvalRow{u"SQR(3^2+4^2)", u" 5", {}},
            EvalRow{u"10^SQR(4)", u" 100", {}},
            EvalRow{u"SQR(10^40)", u" 1E+20", {}},
            // a value keeps its 15 digits when it is spliced in, and shows them
            EvalRow{u"SQR(2)^2", u" 2.00000000000001", {}},
            EvalRow{u"(E)-EXP(1)", u"-4.88498130835069E-15", {}},
            // longer names are tried first
            EvalRow{u"COSEC(2)", u" 1.09975017029462", {}},
            EvalRow{u"HCOSEC(2)", u" .275720564771783", {}},
            EvalRow{u"ARCCOSEC(2)", u" .523598775598299", {}},
            EvalRow{u"XSIN(1)", u" 0", {38}},
            EvalRow{u"SIN (1)", u" 0", {38}},
        },
        &EvalFunctions::main);
}

TEST_F(EvalFunctions, SpliceForm) {
    struct Row {
        Text in, out;
        RowAt at{};
    };
    const Row rows[] = {
        Row{u"SIN(1)", u"( .841470984807897)"}, Row{u"2SIN(30(3.1415926535897932/180))", u"2( .5)"},
        Row{u"SQR(10^40)", u"( 1*10^(+20))"},   Row{u"XSIN(1)", u"X( .841470984807897)"},
        Row{u"ABS(-2)+ABS(3)", u"( 2)+( 3)"},   Row{u"NONE(1)", u"NONE(1)"},
    };
    for (const Row& r : rows) {
        NK_TRACE_ROW(r);
        EXPECT_EQ(toUtf8(strCalFunctionCall(engine, r.in)), toUtf8(r.out));
    }
    EXPECT_TRUE(engine.errMsg().empty());
}

TEST_F(EvalFunctions, DomainErrorsAndTheirArguments) {
    struct Row {
        Text input;
        std::vector<int> errors;
        Text argument;
        RowAt at{};
    };
    const Row rows[] = {
        Row{u"LOG(0)", {32}, u"(LOG(0))"},
        Row{u"LOG(-1)", {31}, u"(LOG(-1))"},
        Row{u"log( -1 )", {31}, u"(LOG( -1 ))"},
        Row{u"SQR(-4)", {30}, u"(SQR(-4))"},
        Row{u"COSEC(0)", {27}, u"(COSEC,0)"},
        Row{u"COTAN(0)", {27}, u"(COTAN,0)"},
        Row{u"HCOSEC(0)", {27}, u"(HCOSEC,0)"},
        Row{u"HCOTAN(0)", {27}, u"(HCOTAN,0)"},
        Row{u"ARCSIN(1.0000001)", {27}, u"(ARCSIN,1.0000001)"},
        Row{u"ARCSIN(2)", {27}, u"(ARCSIN,2)"},
        Row{u"ARCCOS(-1.0000001)", {27}, u"(ARCCOS,-1.0000001)"},
        Row{u"ARCSEC(0.9999999)", {27}, u"(ARCSEC,0.9999999)"},
        Row{u"ARCSEC(0)", {27}, u"(ARCSEC,0)"},
        Row{u"ARCCOSEC(0.5)", {27}, u"(ARCCOSEC,0.5)"},
        Row{u"ARCCOSEC(0)", {27}, u"(ARCCOSEC,0)"},
        Row{u"HARCCOS(0.5)", {27}, u"(HARCCOS,0.5)"},
        Row{u"HARCTAN(1)", {27}, u"(HARCTAN,1)"},
        Row{u"HARCSEC(2)", {27}, u"(HARCSEC,2)"},
        Row{u"HARCSEC(-0.5)", {27}, u"(HARCSEC,-0.5)"},
        Row{u"HARCCOSEC(0)", {27}, u"(HARCCOSEC,0)"},
        Row{u"HARCCOTAN(1)", {27}, u"(HARCCOTAN,1)"},
        Row{u"HARCCOTAN(-1)", {27}, u"(HARCCOTAN,-1)"},
        Row{u"EXP(710)", {27}, u"(EXP,710)"},
        Row{u"HSIN(711)", {27}, u"(HSIN,711)"},
        Row{u"HCOS(-711)", {27}, u"(HCOS,-711)"},
        Row{u"TAN(90度)", {27}, u"(TAN,90(3.1415926535897932/180))"},
        Row{u"COSEC(PAI)", {27}, u"(COSEC,(3.1415926535897932))"},
    };
    for (const auto& r : rows) {
        NK_TRACE_ROW(r);
        const Outcome o = main(r.input);
        EXPECT_EQ(o.value, u" 0") << toUtf8(r.input);
        EXPECT_EQ(o.errors, r.errors) << toUtf8(r.input);
        EXPECT_NE(engine.errMsg().find(r.argument), Text::npos)
            << toUtf8(r.input) << " " << toUtf8(engine.errMsg());
    }
}

TEST_F(EvalFunctions, ErrorsKeepTheNameOrder) {
    expectRows(
        {
            // SQR comes before LOG: higher indexes are expanded first
            EvalRow{u"LOG(0)+SQR(-1)", u" 0", {30, 32}},
            EvalRow{u"COSEC(0)+1", u" 0", {27}},
            EvalRow{u"LOG(1/0)", u" 0", {19, 32}},
            // an unclosed call ends the expansion
            EvalRow{u"SIN(1+2", u" 0", {12, 7}},
            EvalRow{u"SIN(", u" 0", {12, 7, 1}},
            // with an error pending, a text holding a group counts no operators (it
            // cut a group out) and so reads its leading number
            EvalRow{u"2+SIN(", u" 2", {12, 7, 1}},
            // a nested call is refused while an error is pending; the rest goes with it
            EvalRow{u"SQR(-4)+SIN(1)+LOG(0)", u" 0", {30, 32}},
            EvalRow{u"SQR(-4)+SIN((1))+LOG(0)", u" 0", {30}},
        },
        &EvalFunctions::main);
}

TEST_F(EvalFunctions, CalDblFunctionComparesNamesExactly) {
    const Outcome a = outcome([&] { return calDblFunction(engine, u"SQR", u"4*4"); });
    EXPECT_EQ(a.value, u" 4");
    EXPECT_TRUE(a.errors.empty());
    const Outcome b = outcome([&] { return calDblFunction(engine, u"sqr", u"4"); });
    EXPECT_EQ(b.errors, std::vector<int>{33});
    EXPECT_NE(engine.errMsg().find(u"(sqr)"), Text::npos);
    const Outcome c = outcome([&] { return calDblFunction(engine, u"NOPE", u"1/0"); });
    EXPECT_EQ(c.errors, (std::vector<int>{19, 33}));
}

// One generator per engine, seeded once: every call draws the next value, so
// draws in one clock step are as independent as any (a fixed seed here).
TEST_F(EvalFunctions, RndDrawsIndependentValues) {
    std::set<Text> faces, parities;
    int equalRuns = 0;
    Text last;
    for (int i = 0; i < 2000; ++i) {
        faces.insert(main(u"RND(6)").value);
        parities.insert(main(u"(RND(6)+RND(6))%2").value);
        const Text big = main(u"RND(1000000)").value;
        equalRuns += big == last;
        last = big;
        EXPECT_EQ(main(u"RND(1)").value, u" 1");
        EXPECT_EQ(main(u"RND(0)").value, u" 1");
    }
    EXPECT_EQ(faces, (std::set<Text>{u" 1", u" 2", u" 3", u" 4", u" 5", u" 6"}));
    EXPECT_EQ(parities, (std::set<Text>{u" 0", u" 1"}));
    EXPECT_EQ(equalRuns, 0);
    // two draws of one expression differ nearly always (about 1 in 10^6 ties)
    int zero = 0;
    for (int i = 0; i < 2000; ++i) zero += main(u"RND(1000000)-RND(1000000)").value == u" 0";
    EXPECT_LT(zero, 3);
}

TEST_F(EvalFunctions, RndIsSeededOnceByThePlatform) {
    auto draws = [](std::uint64_t seed) {
        FakePlatform p;
        p.seed = seed;
        TestEngine e(p);
        std::vector<Text> out;
        for (int i = 0; i < 20; ++i) {
            out.push_back(e.run(u"[CAL/RND(1000000)]").text);
            // the clock's reading does not restart the sequence
            p.seed = seed;
        }
        return out;
    };
    const std::vector<Text> a = draws(42), b = draws(42), c = draws(43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(std::set<Text>(a.begin(), a.end()).size(), a.size());
    // the platform's own seed parts two engines started at one instant
    EXPECT_NE(platform.PosixPlatform::clockSeed(), platform.PosixPlatform::clockSeed());
}

TEST_F(EvalFunctions, TaxRateIsReadAtEachCall) {
    struct Row {
        std::int16_t rate;
        Text input, value;
        RowAt at{};
    };
    const Row rows[] = {
        Row{8, u"TAXIN(100)", u" 108"},
        Row{8, u"TAXRM(108)", u" 100"},
        Row{10, u"TAX(200)", u" 20"},
        Row{0, u"TAXIN(100)", u" 100"},
        // one rounding: the 15th digit is the exact amount's
        Row{8, u"TAXRM(9586545)", u" 8876430.55555556"},
        Row{8, u"TAX(0.1)", u" .008"},
        Row{8, u"TAXIN(19.99)", u" 21.5892"},
        Row{8, u"TAXRM(1.08)", u" 1"},
        Row{8, u"TAX(123456789.01)", u" 9876543.1208"},
        Row{8, u"TAXRM(1)", u" .925925925925926"},
        Row{8, u"TAXIN(0.7)", u" .756"},
    };
    for (const auto& r : rows) {
        NK_TRACE_ROW(r);
        engine.nkalo.TAX = r.rate;
        EXPECT_EQ(main(r.input).value, r.value) << toUtf8(r.input);
    }
}

}  // namespace
}  // namespace nk::test
