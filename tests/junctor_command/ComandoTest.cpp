/*
 * Scripts the command's dialog for tests. Passi installs a list of steps and hooks Gioca as the
 * dialog step, so each time the command would show its dialog, Gioca records a copy of the
 * settings, exposes the reader and resource handle, runs the step's action and returns the step's
 * result and code. CaricaStile lets an action load a style into a leg's settings through the
 * reader, which is live only during that call. SetUp registers the module's resources and sets the
 * application folder and angle units; TearDown undoes them and unhooks the step.
 */
#include "ComandoTest.h"

#include <ArxEntry.h>

#include "CDlgJunctor.h"
#include "CXmlReaderJunctor.h"
#include "WinModule.h"
#include "WinInput.h"
#include "WinResource.h"

extern "C" const vplat::ResourceTable vplatResourceSection;

namespace comando {
namespace {

const HMODULE kJunctor = reinterpret_cast<HMODULE>(0x4A00);

std::vector<Passo> g_passi;
std::vector<CJunctorSettings> g_visti;
size_t g_prossimo = 0;
CXmlReaderJunctor* g_lettore = nullptr;
HINSTANCE g_risorse = nullptr;

// Each call consumes one step; once the steps run out it answers IDCANCEL with code 0, so a
// command reopening the dialog more often than scripted ends as cancelled.
INT_PTR Gioca(CCmdJunctor& c, CJunctorSettings* settings, CXmlReaderJunctor* lettore, HINSTANCE risorse,
              int& codice) {
    g_visti.push_back(*settings);
    g_risorse = risorse;
    g_lettore = lettore;
    // g_lettore is cleared on every return, so Lettore and CaricaStile only work from inside a
    // step's action.
    struct Fine {
        ~Fine() { g_lettore = nullptr; }
    } fine;
    if (g_prossimo >= g_passi.size()) {
        codice = 0;
        return IDCANCEL;
    }
    const Passo& p = g_passi[g_prossimo++];
    if (p.azione) p.azione(c, *settings);
    codice = p.codice;
    return p.esito;
}

}  // namespace

void Passi(std::vector<Passo> passi) {
    g_passi = std::move(passi);
    g_visti.clear();
    g_prossimo = 0;
    CCmdJunctor::SetPassoDialogo(Gioca);
}
CXmlReaderJunctor* Lettore() { return g_lettore; }

bool CaricaStile(CCmdJunctor& c, CJunctorSettings& settings, CSecondariaJunctor* ramo, const CString& stile) {
    // Fails outside a step, when no reader is live, or without a leg.
    if (!g_lettore || !ramo) return false;
    settings.SelezionaStile(stile);
    settings.SetParametri(ramo->GetParametri());
    settings.SetParCorsie(ramo->GetParametriCorsie());
    g_lettore->SetSezioni(true, false, false, false, false);
    g_lettore->SetStile(stile);
    g_lettore->SetDestinazioni(&settings);
    if (!g_lettore->Process()) return false;
    // Sized as the dialog sizes a leg whose style it loads.
    CDlgJunctor::Dimensiona(ramo, c.GetPrincipale(), settings.GetTricentrica());
    settings.CalcolaCorsie();
    return true;
}

const std::vector<CJunctorSettings>& SettingsVisti() { return g_visti; }
// Counts the steps played, while SettingsVisti also grows on openings past the last step.
int NumeroPassi() { return static_cast<int>(g_prossimo); }
HINSTANCE RisorseViste() { return g_risorse; }

}  // namespace comando

void ComandoTest::SetUp() {
    WorkingDrawingTest::SetUp();
    vplat::Modules::SetHostPath(VORTANA_BIN "/vortana-cad");
    vplat::Transcript::Get().Clear();
    vplat::Script::Get().Clear();
    vplat::MessageBoxes::Clear();
    vplat::Clock::Get().Set(1000000);
    // The application is initialised once; later tests reuse its context.
    if (!GetArxAppContext()) acrxEntryPoint(AcRx::kInitAppMsg, nullptr);
    // The module folder is the installation's.
    CString cartella = CString(VORTANA_BIN) + L"/";
    wcsncpy(GetArxAppContext()->m_szAppDir, cartella, CArxAppContext::kDirLength - 1);
    vplat::Resources::Register(comando::kJunctor, &vplatResourceSection);
    AfxSetResourceHandle(comando::kJunctor);
    resbuf unita{};
    unita.restype = RTSHORT;
    unita.resval.rint = 0;
    acedSetVar(L"AUNITS", &unita);
}

void ComandoTest::TearDown() {
    CCmdJunctor::SetPassoDialogo(nullptr);
    vplat::ModalLoop::SetIdleHook(nullptr);
    AfxSetResourceHandle(GetModuleHandleW(nullptr));
    vplat::Resources::Register(comando::kJunctor, nullptr);
    WorkingDrawingTest::TearDown();
}

bool ComandoTest::Nuova(std::vector<comando::Passo> passi) {
    comando::Passi(std::move(passi));
    CCmdJunctor c;
    return c.Nuova();
}

std::vector<comando::Passo> ComandoTest::SelezionaECostruisci(
    std::function<void(CCmdJunctor&, CJunctorSettings&)> prima) {
    // The first opening closes as IDCANCEL with code 2; the second runs `prima` on the settings,
    // then confirms with IDOK and code 1.
    return {{IDCANCEL, 2}, {IDOK, 1, std::move(prima)}};
}
