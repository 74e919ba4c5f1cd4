// The state-tax-id library as the program uses it: loaded from the build's bin folder, called through
// its exported entry point. Valid numbers below were built by computing each state's check digits for
// a chosen body; the invalid ones alter one digit of a valid number (or break a prefix or length rule).
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

using Consiste = int (*)(const char*, const char*);

// One loaded copy of the library serves every test of the suite. The handle and the entry point
// are static, so SetUpTestSuite fills them once for all tests.
class ConsisteInscricaoEstadualTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // RTLD_NOW resolves every symbol at load time, so a library missing a dependency fails
        // here, with dlerror's text, rather than on the first call.
        biblioteca = dlopen(ZVK_BINARY_DIR "/bin/libDllInscE32.so", RTLD_NOW);
        ASSERT_NE(biblioteca, nullptr) << dlerror();
        // The export is looked up by its plain C name. The Consiste type must match its signature:
        // two C strings in, an int out.
        consiste = reinterpret_cast<Consiste>(dlsym(biblioteca, "ConsisteInscricaoEstadual"));
        ASSERT_NE(consiste, nullptr) << dlerror();
    }
    static void TearDownTestSuite()
    {
        // Skipped when dlopen failed and the handle is still null.
        if (biblioteca)
            dlclose(biblioteca);
    }

    // A state and a number as written, mask characters included.
    struct Caso
    {
        const char* uf;
        const char* inscricao;
    };
    // Calls the entry point with the number first and the state second, the reverse of Caso's
    // field order. One code is expected for the whole list: the tests below use 0 for valid, 1 for
    // an invalid number and 2 for incorrect data. A failure names its state and number, and the
    // loop goes on to the next case.
    static void esperaResposta(int esperada, std::initializer_list<Caso> casos)
    {
        // A failed load leaves consiste null; this assertion stops the test with a failure instead
        // of a call through null.
        ASSERT_NE(consiste, nullptr);
        for (const Caso& caso : casos)
            EXPECT_EQ(consiste(caso.inscricao, caso.uf), esperada) << caso.uf << " " << caso.inscricao;
    }

    static inline void* biblioteca = nullptr;
    static inline Consiste consiste = nullptr;
};

// Each state appears plain and with its mask, and some states appear more than once so that each
// branch of a digit rule is hit.
TEST_F(ConsisteInscricaoEstadualTest, AcceptsValidNumbersOfEveryState)
{
    esperaResposta(0,
                   {
                       {"AC", "0159571177774"},    {"AC", "01.741.215/472-72"}, {"AL", "240500474"},
                       {"AL", "24.743.957-6"},     {"AM", "526018151"},         {"AM", "90.830.166-9"},
                       {"AP", "030107518"},        {"AP", "030180165"},  // addends 5 and 9
                       {"AP", "030537266"},        {"AP", "030180611"},  // addend 0; 11 -> 1
                       {"AP", "030637260"},                              // 11 -> 0 above the ranges
                       {"BA", "11675172"},         {"BA", "636134-90"},  // 8 digits, moduli 10 and 11
                       {"BA", "031252449"},        {"BA", "1727316-51"}, // 9 digits, moduli 10 and 11
                       {"CE", "131860917"},        {"CE", "39099603-3"},        {"DF", "0780385280842"},
                       {"DF", "07.414852.538-97"}, {"ES", "082462810"},         {"ES", "948.219.93-9"},
                       {"GO", "107232685"},        {"GO", "15.656.355-0"},      {"GO", "101150581"},
                       {"GO", "158897510"}, // remainder 1 in and out of range
                       {"MA", "129078662"},        {"MA", "12.661.760-0"},      {"MG", "8649208312400"},
                       {"MG", "023.448.347/8261"}, {"MS", "282815902"},         {"MS", "50.139.624-1"},
                       {"MT", "40261401415"},      {"MT", "931417058"}, // completed with zeros
                       {"PA", "153137215"},        {"PA", "15-590109-5"},       {"PB", "518190935"},
                       {"PB", "78657975-7"},       {"PE", "450400018"},         {"PE", "18.8.838.7371678-4"},
                       {"PI", "432319484"},        {"PI", "75749118-9"},        {"PR", "0792440231"},
                       {"PR", "68599528-00"},      {"RJ", "29170347"},          {"RJ", "23.667.12-6"},
                       {"RN", "205513131"},        {"RN", "20.7.353.799-5"},    {"RO", "684335321"},
                       {"RO", "6502014620168-9"},  {"RR", "248853937"},         {"RR", "24363387-8"},
                       {"RS", "7684268466"},       {"RS", "563/2122332"},       {"SC", "625276019"},
                       {"SC", "895.559.790"},      {"SE", "711471045"},         {"SE", "97465075-7"},
                       {"SP", "493407225474"},     {"SP", "045.585.300.437"},   {"SP", "P-05205617.8/483"},
                       {"TO", "380141264"},        {"TO", "29.01.906044-6"},
                   });
}

// The masks are dropped here. The answer must be 1, not 2: a wrong digit counts as an invalid
// number, not as incorrect data.
TEST_F(ConsisteInscricaoEstadualTest, RefusesNumbersWithAnAlteredDigit)
{
    esperaResposta(1, {
                          {"AC", "0159571177777"},  {"AC", "0174124547272"},  {"AL", "240500477"},
                          {"AL", "247469576"},      {"AM", "526018154"},      {"AM", "908331669"},
                          {"AP", "030107511"},      {"AP", "030110165"},      {"AP", "030180614"},
                          {"BA", "11675175"},       {"BA", "63616490"},       {"BA", "031282449"},
                          {"BA", "172731654"},      {"CE", "131860910"},      {"CE", "390926033"},
                          {"DF", "0780385280845"},  {"DF", "0741488253897"},  {"ES", "082462813"},
                          {"ES", "948249939"},      {"GO", "107232688"},      {"GO", "156593550"},
                          {"GO", "101150580"},      {"GO", "158897511"},      {"MA", "129078665"},
                          {"MA", "126647600"},      {"MG", "8649208312403"},  {"MG", "8649201312400"},
                          {"MS", "282815905"},      {"MS", "501326241"},      {"MT", "40261401418"},
                          {"MT", "931717058"},      {"PA", "153137218"},      {"PA", "155931095"},
                          {"PB", "518190938"},      {"PB", "786509757"},      {"PE", "450400011"},
                          {"PE", "18883876716784"}, {"PI", "432319487"},      {"PI", "757421189"},
                          {"PR", "0792440234"},     {"PR", "6859982800"},     {"RJ", "29170340"},
                          {"RJ", "23660126"},       {"RN", "205513134"},      {"RN", "2073567995"},
                          {"RO", "684335324"},      {"RO", "65020149201689"}, {"RR", "248853930"},
                          {"RR", "243663878"},      {"RS", "7684268469"},     {"RS", "5632152332"},
                          {"SC", "625276012"},      {"SC", "895589790"},      {"SE", "711471048"},
                          {"SE", "974680757"},      {"SP", "493407225477"},   {"SP", "045585600437"},
                          {"SP", "P052056171483"},  {"TO", "380141267"},      {"TO", "29019360446"},
                      });
}

// Length is checked per state. CE's valid nine digits with a digit added and SP's valid twelve
// with the last removed both answer 1.
TEST_F(ConsisteInscricaoEstadualTest, RefusesWrongPrefixOrLength)
{
    // Each number here has the right check digit for its body; the state's prefix or size rule fails.
    esperaResposta(1, {
                          {"MA", "139078665"},     // not from 12
                          {"AC", "0259571177746"}, // not from 01
                          {"AL", "241500478"},     // 1 is no kind of company
                          {"RR", "258853930"},     // not from 24
                          {"TO", "29049060446"},   // 04 is no kind of company
                          {"CE", "1318609170"},    // ten digits
                          {"SP", "49340722547"},   // eleven digits
                      });
}

// "ISENTO" is matched regardless of case and surrounding spaces, and so is the state code ("to").
// The exemption still needs a known state, so "XX" answers 2.
TEST_F(ConsisteInscricaoEstadualTest, ExemptIsValidForEveryKnownState)
{
    esperaResposta(0, {{"SP", "ISENTO"}, {"RS", " isento "}, {"to", "ISENTO"}});
    esperaResposta(2, {{"XX", "ISENTO"}});
}

// Code 2 covers an unknown or empty state, an empty or mask-only number, a letter or comma among
// the digits, and the P prefix when it stands alone or is used outside SP.
TEST_F(ConsisteInscricaoEstadualTest, IncorrectDataAnswersTwo)
{
    esperaResposta(2, {
                          {"ZZ", "493407225474"}, // unknown state
                          {"", "493407225474"},
                          {"SP", ""},
                          {"SP", " ./- "},        // nothing but the mask
                          {"SP", "4934O7225474"}, // letter O for zero
                          {"CE", "13186091,7"},
                          {"SP", "P"},
                          {"RJ", "P29170347"}, // the rural-producer letter is São Paulo's alone
                      });
    // A null pointer in either argument must also answer 2.
    EXPECT_EQ(consiste(nullptr, "SP"), 2);
    EXPECT_EQ(consiste("ISENTO", nullptr), 2);
}

} // namespace
