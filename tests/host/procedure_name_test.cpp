// The procedure a suppressed error is shown under in the trace: the compiler's signature cut to
// the name a reader would look for.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "host-app/output.h"

namespace {

// A signature as the compiler spells it, and the procedure name ProcedureName must cut it to; name
// only labels the generated test.
struct SignatureCase {
    const char* name;
    const char* signature;
    const char* procedure;
};

// The cases trace the cuts: a leading virtual and a return type, even a template one with commas,
// are dropped, as are the parameter list, a trailing const and a "[with ...]" suffix; a lambda
// keeps <lambda> without its parentheses.
const SignatureCase kSignatures[] = {
    {"VirtualMember",
     "virtual void Connect::OnConnection(std::shared_ptr<tabrix::host::Object>, "
     "tabrix::host::ext_ConnectMode, std::shared_ptr<tabrix::host::Object>, "
     "tabrix::host::CustomArray&)",
     "Connect::OnConnection"},
    {"Lambda", "AModule::PickPictureSrc()::<lambda()>", "AModule::PickPictureSrc::<lambda>"},
    {"TemplateReturnType", "std::map<std::string, int> tabrix::tables::Counts(int)",
     "tabrix::tables::Counts"},
    {"ConstMember", "bool tabrix::win::Control::Visible() const", "tabrix::win::Control::Visible"},
    {"TemplateArguments", "void tabrix::Run(F) [with F = tabrix::<lambda()>]", "tabrix::Run"},
    {"NameAlone", "Form_Load", "Form_Load"},
};

// Prints the signature, so a failure shows the input that was cut.
void PrintTo(const SignatureCase& c, std::ostream* os) {
    *os << c.signature;
}

class ProcedureNames : public testing::TestWithParam<SignatureCase> {};

TEST_P(ProcedureNames, AreTheQualifiedNameAlone) {
    EXPECT_EQ(tabrix::hostapp::ProcedureName(GetParam().signature), GetParam().procedure);
}

INSTANTIATE_TEST_SUITE_P(Signatures, ProcedureNames, testing::ValuesIn(kSignatures),
                         [](const testing::TestParamInfo<SignatureCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
