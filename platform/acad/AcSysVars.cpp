/*
 * Emulates the host's system variables and LISP symbols in two process-wide maps keyed by
 * upper-cased name, so every lookup ignores case. Vars() builds typed defaults on first use.
 * acedGetVar and acedSetVar read and write those defaults through resbufs. SysVars::SetFromText
 * parses a designer's text and checks the range of short values. Symbols() owns resbuf chains:
 * acedPutSym stores a copy, and acedGetSym hands back a fresh copy the caller must release. Reset
 * and Clear return each map to its starting state.
 */
#include "AcSysVars.h"

#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <map>
#include <memory>

#include "HostText.h"

namespace {

// One variable's current value; only the field matching type is read or written by the functions
// below.
struct SysVar {
    int type;  // RTSTR, RTSHORT, RTREAL or RT3DPOINT
    std::wstring text;
    short shortValue = 0;
    double realValue = 0.0;
    ads_point point = {0, 0, 0};
    bool readOnly = false;
    // The values a short may take as a designer sets it (the host's --set);
    // a module's own acedSetVar is taken as it comes, so its fallbacks for
    // a value out of range can be tried.
    short low = -32768, high = 32767;
};

// Upper-cases each character, so "cmdecho" and "CMDECHO" reach the same entry; every key stored in
// Vars() and Symbols() passes through here.
std::wstring Key(const std::wstring& name) {
    std::wstring k = name;
    for (auto& c : k) c = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(c)));
    return k;
}

// Builds a fresh table; each lambda fixes the type. shrt defaults its range to the whole short
// range, so USERI1 accepts any short while AUNITS takes only 0 to 4 from SetFromText.
std::map<std::wstring, SysVar> Defaults() {
    std::map<std::wstring, SysVar> v;
    auto text = [&](const wchar_t* n, const wchar_t* t, bool ro = false) {
        SysVar s{RTSTR, t};
        s.readOnly = ro;
        v[n] = s;
    };
    auto shrt = [&](const wchar_t* n, short value, short low = -32768, short high = 32767) {
        SysVar s{RTSHORT, L""};
        s.shortValue = value;
        s.low = low;
        s.high = high;
        v[n] = s;
    };
    auto real = [&](const wchar_t* n, double value) {
        SysVar s{RTREAL, L""};
        s.realValue = value;
        v[n] = s;
    };
    for (const wchar_t* n : {L"USERS1", L"USERS2", L"USERS3", L"USERS4", L"USERS5"}) text(n, L"");
    for (const wchar_t* n : {L"USERI1", L"USERI2", L"USERI3", L"USERI4", L"USERI5"}) shrt(n, 0);
    for (const wchar_t* n : {L"USERR1", L"USERR2", L"USERR3", L"USERR4", L"USERR5"}) real(n, 0.0);
    shrt(L"AUNITS", 0, 0, 4);
    shrt(L"AUPREC", 0, 0, 8);
    shrt(L"LUNITS", 2, 1, 5);
    shrt(L"LUPREC", 4, 0, 8);
    shrt(L"CMDECHO", 1, 0, 1);
    shrt(L"FILEDIA", 1, 0, 1);
    shrt(L"TILEMODE", 1, 0, 1);
    real(L"VIEWSIZE", 100.0);
    text(L"CLAYER", L"0");
    text(L"CTAB", L"Model");
    text(L"DWGNAME", L"Drawing1.dwg", true);
    text(L"DWGPREFIX", L"", true);
    return v;
}

// A function-local static, built on the first call, so no other static has to be set up before it;
// Reset assigns a new table into it.
std::map<std::wstring, SysVar>& Vars() {
    static std::map<std::wstring, SysVar> v = Defaults();
    return v;
}

// Lets a map entry release its whole chain through acutRelRb when it is replaced or erased.
struct ChainDeleter {
    void operator()(resbuf* rb) const { acutRelRb(rb); }
};
using Chain = std::unique_ptr<resbuf, ChainDeleter>;

std::map<std::wstring, Chain>& Symbols() {
    static std::map<std::wstring, Chain> s;
    return s;
}

// Copies the terminator too and uses malloc, so the receiver frees the string with free, as
// acedGetVar does with a result's earlier string.
ACHAR* Dup(const std::wstring& s) {
    auto* d = static_cast<ACHAR*>(std::malloc((s.size() + 1) * sizeof(ACHAR)));
    std::wmemcpy(d, s.c_str(), s.size() + 1);
    return d;
}

}  // namespace

// Overwrites the result's type and value; a string result is a new heap copy the caller owns.
int acedGetVar(const ACHAR* name, resbuf* result) {
    if (!name || !result) return RTERROR;
    auto it = Vars().find(Key(name));
    if (it == Vars().end()) return RTERROR;
    const SysVar& v = it->second;
    // A resbuf reused across calls may still hold an earlier string; freeing it here avoids a
    // leak, so that rstring must be null or malloc'd.
    if (vplat::ValueKindOf(result->restype) == vplat::RbValue::String) std::free(result->resval.rstring);
    result->restype = static_cast<short>(v.type);
    switch (v.type) {
    case RTSTR: result->resval.rstring = Dup(v.text); break;
    case RTSHORT: result->resval.rint = v.shortValue; break;
    case RTREAL: result->resval.rreal = v.realValue; break;
    default:
        for (int i = 0; i < 3; ++i) result->resval.rpoint[i] = v.point[i];
        break;
    }
    return RTNORM;
}

// The stored type decides; the value's restype must match exactly, except that a point accepts
// RTPOINT or RT3DPOINT. Unlike SetFromText, no low/high check is made.
int acedSetVar(const ACHAR* name, const resbuf* value) {
    if (!name || !value) return RTERROR;
    auto it = Vars().find(Key(name));
    if (it == Vars().end() || it->second.readOnly) return RTERROR;
    SysVar& v = it->second;
    switch (v.type) {
    case RTSTR:
        if (value->restype != RTSTR) return RTERROR;
        // A null string is stored as empty.
        v.text = value->resval.rstring ? value->resval.rstring : L"";
        break;
    case RTSHORT:
        if (value->restype != RTSHORT) return RTERROR;
        v.shortValue = value->resval.rint;
        break;
    case RTREAL:
        if (value->restype != RTREAL) return RTERROR;
        v.realValue = value->resval.rreal;
        break;
    default:
        if (value->restype != RTPOINT && value->restype != RT3DPOINT) return RTERROR;
        for (int i = 0; i < 3; ++i) v.point[i] = value->resval.rpoint[i];
        break;
    }
    return RTNORM;
}

int acedGetSym(const ACHAR* name, resbuf** value) {
    if (!name || !value) return RTERROR;
    auto it = Symbols().find(Key(name));
    *value = it == Symbols().end() ? acutNewRb(RTNIL) : vplat::CopyChain(it->second.get());
    return RTNORM;
}

int acedPutSym(const ACHAR* name, resbuf* value) {
    if (!name) return RTERROR;
    // reset releases any chain held before under that name.
    Symbols()[Key(name)].reset(vplat::CopyChain(value));
    return RTNORM;
}

namespace vplat {

bool SysVars::SetFromText(const std::wstring& name, const std::wstring& value, std::wstring* error) {
    auto it = Vars().find(Key(name));
    if (it == Vars().end()) {
        *error = L"unknown system variable " + name;
        return false;
    }
    if (it->second.readOnly) {
        *error = L"system variable " + name + L" is read-only";
        return false;
    }
    SysVar& v = it->second;
    wchar_t* end = nullptr;
    switch (v.type) {
    case RTSTR: v.text = value; return true;
    case RTSHORT: {
        long n = std::wcstol(value.c_str(), &end, 10);
        // The whole text must parse: "12x" leaves end at 'x' and "40000" is outside a short, and
        // both fall through to the "bad value" message. "5" for AUNITS parses but exceeds its high
        // of 4, giving the range message.
        if (value.empty() || *end || n < -32768 || n > 32767) break;
        if (n < v.low || n > v.high) {
            *error = L"value " + value + L" out of range for system variable " + name + L" (" +
                     std::to_wstring(v.low) + L" to " + std::to_wstring(v.high) + L")";
            return false;
        }
        v.shortValue = static_cast<short>(n);
        return true;
    }
    case RTREAL: {
        // wcstod accepts forms such as "1e3", stored as 1000.0; empty or trailing text is
        // rejected.
        double d = std::wcstod(value.c_str(), &end);
        if (value.empty() || *end) break;
        v.realValue = d;
        return true;
    }
    // Point variables cannot be set from text.
    default: break;
    }
    *error = L"bad value \"" + value + L"\" for system variable " + name;
    return false;
}

void SysVars::Reset() { Vars() = Defaults(); }

void LispSymbols::SetText(const std::wstring& name, const std::wstring& value) {
    resbuf* rb = acutNewRb(RTSTR);
    rb->resval.rstring = Dup(value);
    // acedPutSym stores its own copy, so the temporary chain is released right after.
    acedPutSym(name.c_str(), rb);
    acutRelRb(rb);
}

void LispSymbols::Clear() {
    Symbols().clear();
}

}  // namespace vplat
