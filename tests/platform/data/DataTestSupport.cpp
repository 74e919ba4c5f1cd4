#include "DataTestSupport.h"

#include "platform/text/Format.h"

#include <gtest/gtest.h>

namespace {

// Field texts in these tests are the Brazilian ones the program sets up after the login.
class BrazilianFormats : public ::testing::Environment
{
public:
    void SetUp() override { text::setFormatSettings(text::FormatSettings::brazilian()); }
};

const ::testing::Environment* const brazilian = ::testing::AddGlobalTestEnvironment(new BrazilianFormats);

} // namespace
