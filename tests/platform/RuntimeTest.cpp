/*
 * Checks the emulated runtime services the modules call: typed and range-checked system variables,
 * Lisp symbols, resbuf list building and copying, command groups, message boxes and a scripted
 * clock. Each test uses the shared platform fixture. Tests that change global state (variables,
 * symbols, the clock) put it back at their end so later tests start from the defaults. Message
 * boxes and the clock also take directives from the same script that feeds editor input.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PlatformFixture.h"

class Runtime : public PlatformFixture {};

TEST_F(Runtime, SystemVariablesKeepTheirTypes) {
    resbuf* rb = acutNewRb(RTSTR);
    EXPECT_EQ(acedGetVar(L"NOSUCHVAR", rb), RTERROR);
    // resval.rstring is a non-const pointer, so the literal needs a cast to be stored in it.
    resbuf text{nullptr, RTSTR, {}};
    text.resval.rstring = const_cast<ACHAR*>(L"QV-PX");
    // A setting made under "users1" is read back under "USERS1", so variable names are matched
    // without regard to case.
    EXPECT_EQ(acedSetVar(L"users1", &text), RTNORM);  // names without regard to case
    ASSERT_EQ(acedGetVar(L"USERS1", rb), RTNORM);
    EXPECT_EQ(rb->restype, RTSTR);
    EXPECT_STREQ(rb->resval.rstring, L"QV-PX");
    EXPECT_EQ(acedSetVar(L"AUNITS", &text), RTERROR);  // a text for a short
    resbuf shortValue{nullptr, RTSHORT, {}};
    shortValue.resval.rint = 3;
    EXPECT_EQ(acedSetVar(L"AUNITS", &shortValue), RTNORM);
    ASSERT_EQ(acedGetVar(L"AUNITS", rb), RTNORM);
    EXPECT_EQ(rb->restype, RTSHORT);
    EXPECT_EQ(rb->resval.rint, 3);
    EXPECT_EQ(acedSetVar(L"DWGNAME", &text), RTERROR);  // read-only
    acutRelRb(rb);
}

// A value out of a variable's range is refused when a designer sets it, and
// the variable keeps the one it had: AUNITS 99 names no unit, and Junctor's
// settings then showed radians.
TEST_F(Runtime, ShortsSetOutsideTheirRangeAreRefused) {
    const struct {
        const wchar_t* name;
        short value;
        bool taken;
    } cases[] = {
        {L"AUNITS", 4, true},  {L"AUNITS", 5, false},  {L"AUNITS", -1, false}, {L"LUNITS", 0, false},
        {L"LUNITS", 5, true},  {L"AUPREC", 9, false},  {L"TILEMODE", 2, false}, {L"USERI1", -32768, true},
    };
    // Reset returns every variable to its default before each case, so before is the default and
    // not a leftover from an earlier case. The error text is empty exactly when the value is
    // taken. A refused value leaves after equal to before.
    for (const auto& c : cases) {
        const std::wstring name = c.name;
        // Copying each wchar_t into a char works here only because these variable names are plain
        // ASCII.
        SCOPED_TRACE(testing::Message() << std::string(name.begin(), name.end()) << " " << c.value);
        vplat::SysVars::Reset();
        resbuf before{nullptr, RTSHORT, {}};
        ASSERT_EQ(acedGetVar(c.name, &before), RTNORM);
        std::wstring error;
        EXPECT_EQ(vplat::SysVars::SetFromText(c.name, std::to_wstring(c.value), &error), c.taken);
        EXPECT_EQ(error.empty(), c.taken);
        resbuf after{nullptr, RTSHORT, {}};
        ASSERT_EQ(acedGetVar(c.name, &after), RTNORM);
        EXPECT_EQ(after.resval.rint, c.taken ? c.value : before.resval.rint);
    }
    vplat::SysVars::Reset();
}

TEST_F(Runtime, LispSymbolsAnswerCopiesAndNilWhenUnbound) {
    vplat::LispSymbols::SetText(L"qv-cpath", L"C:\\Suite\\");
    resbuf* v = nullptr;
    // A bound symbol comes back as a new resbuf the caller releases with acutRelRb. An unbound one
    // still gives RTNORM, with an RTNIL resbuf.
    ASSERT_EQ(acedGetSym(L"qv-cpath", &v), RTNORM);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->restype, RTSTR);
    EXPECT_STREQ(v->resval.rstring, L"C:\\Suite\\");
    acutRelRb(v);
    ASSERT_EQ(acedGetSym(L"unbound", &v), RTNORM);
    EXPECT_EQ(v->restype, RTNIL);
    acutRelRb(v);
    vplat::LispSymbols::Clear();
}

TEST_F(Runtime, BuildListTakesTheValueOfEachGroupCode) {
    ads_point p = {1, 2, 3};
    // Each group code is followed by one value whose type the code decides: a string for 8 and -4,
    // a point for 10, a real for 40, a short for 62 and a long for 1071. -3 takes no value, so
    // 1001 comes right after it. RTNONE ends the list.
    resbuf* list = acutBuildList(RTDXF0, L"LWPOLYLINE", 8, L"QV-CIGLI", -4, L"<or", 10, p, 40, 2.5, 62, 3, 1071,
                                 123456, -3, 1001, L"QV-VORTANA-NPOLI", RTNONE);
    std::vector<int> types;
    for (resbuf* r = list; r; r = r->rbnext) types.push_back(r->restype);
    EXPECT_EQ(types, (std::vector<int>{RTDXF0, 8, -4, 10, 40, 62, 1071, -3, 1001}));
    // Three steps past the RTDXF0 head reach the group-10 node. Five steps on from there reach the
    // 1001 node.
    resbuf* r = list->rbnext->rbnext->rbnext;
    EXPECT_DOUBLE_EQ(r->resval.rpoint[2], 3);
    EXPECT_DOUBLE_EQ(r->rbnext->resval.rreal, 2.5);
    EXPECT_EQ(r->rbnext->rbnext->resval.rint, 3);
    EXPECT_EQ(r->rbnext->rbnext->rbnext->resval.rlong, 123456);
    EXPECT_STREQ(r->rbnext->rbnext->rbnext->rbnext->rbnext->resval.rstring, L"QV-VORTANA-NPOLI");
    resbuf* copy = vplat::CopyChain(list);
    acutRelRb(list);
    // The copy's first string is still readable after the original chain is released, so the copy
    // does not share the original's strings.
    EXPECT_STREQ(copy->resval.rstring, L"LWPOLYLINE");
    acutRelRb(copy);
}

TEST_F(Runtime, CommandGroupsRegisterAndRemove) {
    AcEdCommandStack* stack = acedRegCmds;
    ASSERT_NE(stack, nullptr);
    auto fn = [] {};
    EXPECT_EQ(stack->addCommand(L"G1", L"UNO", L"UNO", ACRX_CMD_MODAL, fn), Acad::eOk);
    // "uno" in the same group clashes with "UNO", so command names are also compared without
    // regard to case.
    EXPECT_EQ(stack->addCommand(L"G1", L"uno", L"uno", ACRX_CMD_MODAL, fn), Acad::eDuplicateKey);
    EXPECT_EQ(stack->addCommand(L"G2", L"DUE", L"DUE", ACRX_CMD_MODAL, fn), Acad::eOk);
    EXPECT_EQ(vplat::Commands::Groups(), (std::vector<std::wstring>{L"G1", L"G2"}));
    EXPECT_NE(vplat::Commands::Find(L"due"), nullptr);
    EXPECT_EQ(stack->removeGroup(L"G1"), Acad::eOk);
    EXPECT_EQ(stack->removeGroup(L"G1"), Acad::eKeyNotFound);
    // The failed second removal still counts as a call, which makes 2 calls for G1.
    EXPECT_EQ(vplat::Commands::RemoveGroupCalls(L"G1"), 2);
    EXPECT_EQ(vplat::Commands::Find(L"UNO"), nullptr);
    AcRxObject* linker = acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER);
    ASSERT_NE(linker, nullptr);
    EXPECT_TRUE(linker->isA()->isDerivedFrom(AcRxDynamicLinker::desc()));
    EXPECT_FALSE(linker->isA()->isDerivedFrom(AcEdCommandStack::desc()));
}

TEST_F(Runtime, MessageBoxesTakeScriptedAnswersOrTheirDefault) {
    ASSERT_TRUE(vplat::Script::Get().Load(L"msgbox no\nmsgbox retry\n"));
    EXPECT_EQ(AfxMessageBox(L"Sovrascrivere?", MB_YESNOCANCEL), IDNO);
    // MB_YESNO offers no retry button, so the scripted "retry" is a mismatch and the box takes its
    // default button.
    EXPECT_EQ(AfxMessageBox(L"Errore", MB_YESNO), IDYES);  // "retry" is not offered: a mismatch
    EXPECT_EQ(vplat::Script::Get().Mismatches().size(), 1u);
    EXPECT_EQ(AfxMessageBox(L"Fatto"), IDOK);  // nothing left: the default
    // With MB_DEFBUTTON2 and no script line left, the default is the second button, No.
    EXPECT_EQ(MessageBoxW(nullptr, L"x", L"Vortana", MB_YESNO | MB_DEFBUTTON2), IDNO);
    ASSERT_EQ(vplat::MessageBoxes::All().size(), 4u);
    EXPECT_EQ(vplat::MessageBoxes::All()[0].caption, L"vortana-cad");
    EXPECT_EQ(vplat::MessageBoxes::All()[3].caption, L"Vortana");
}

TEST_F(Runtime, ClockMovesOnlyWhenTheScriptSaysSo) {
    DWORD start = timeGetTime();
    // GetTickCount and timeGetTime read the same clock, which stays still until a script directive
    // moves it.
    EXPECT_EQ(GetTickCount(), start);
    ASSERT_TRUE(vplat::Script::Get().Load(L"clock advance 25\nint 1\nclock set 4000000000\n"));
    int v;
    acedGetInt(L"n: ", &v);
    // The clock directive ahead of the int line runs when acedGetInt asks for its answer, so the
    // clock has moved exactly 25.
    EXPECT_EQ(timeGetTime(), start + 25);
    EXPECT_TRUE(vplat::Script::Get().Remaining().empty());  // the trailing directive ran
    // 4000000000 still fits the unsigned 32-bit DWORD.
    EXPECT_EQ(timeGetTime(), 4000000000u);
    ASSERT_TRUE(vplat::Script::Get().Load(L"clock forward 3\n"));
    vplat::Script::Get().Remaining();
    // "forward" is not a clock directive, so the line counts as one mismatch once the script has
    // been read through Remaining.
    EXPECT_EQ(vplat::Script::Get().Mismatches().size(), 1u);
    // Restores the clock read at the start, so later tests see the same starting time.
    vplat::Clock::Get().Set(start);
}
