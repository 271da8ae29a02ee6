#include "ControlloCorsie.h"

#include <cmath>
#include <initializer_list>

#include "CLanePars.h"
#include "CostruzioneComune.h"
#include "NumeroTesto.h"
#include "TranslatorBinding.h"

namespace {

using Corsia = ValoreCorsiaNonValido::Corsia;

struct Valore {
    CSingleConstrPar CLanePars::*parametro;
    const wchar_t* codice;
    const wchar_t* ingressi;  // the inputs to change; null: a width, checked as a number only
};

struct Gruppo {
    Corsia corsia;
    bool acceso;
    std::initializer_list<Valore> valori;
};

}  // namespace

const wchar_t* NomeCorsia(Corsia corsia) {
    switch (corsia) {
        case Corsia::kImmissione:
            return L"corsia di immissione";
        case Corsia::kUscita:
            return L"corsia di uscita";
        case Corsia::kSvoltaSx:
            break;
    }
    return L"corsia di accumulo per la svolta a SX";
}

std::optional<ValoreCorsiaNonValido> PrimoValoreCorsiaNonValido(const CLanePars& c, bool tutte) {
    using costruzione::Acceso;
    // The values each lane reads, by their codes. A length that is not a
    // number or comes out negative (a final speed above the initial one, a
    // queue that never empties) would lay the lane out backwards or record it
    // so.
    const Gruppo gruppi[] = {
        {Corsia::kImmissione, tutte || Acceso(c.GetCorsiaImm()),
         {{&CLanePars::ILCImm, L"ILCImm", nullptr},
          {&CLanePars::ILBCImm, L"ILBCImm", nullptr},
          {&CLanePars::IAccLae, L"IAccLae", L"IAccVf, IAccVi o IAcca"},
          {&CLanePars::IImmLie, L"IImmLie", L"IImmVi, IImmV, IImma, IImmd, IImmQ1 o IImmQ2"},
          {&CLanePars::IManLve, L"IManLve", L"IManVp"}}},
        {Corsia::kUscita, tutte || Acceso(c.GetCorsiaUsc()),
         {{&CLanePars::ULCUsc, L"ULCUsc", nullptr},
          {&CLanePars::ULBCUsc, L"ULBCUsc", nullptr},
          {&CLanePars::UDecLdu, L"UDecLdu", L"UDecVi, UDecVf o UDeca"},
          {&CLanePars::UManLmu, L"UManLmu", L"UManLmu"}}},
        {Corsia::kSvoltaSx, tutte || Acceso(c.GetCorsiaSx()),
         {{&CLanePars::SLCLm, L"SLCLm", nullptr},
          {&CLanePars::SRacd1, L"SRacd1", nullptr},
          {&CLanePars::SRacd2, L"SRacd2", nullptr},
          {&CLanePars::SRacLva, L"SRacLva", L"SRacVp o SRacd1"},
          {&CLanePars::SAcuLaa, L"SAcuLaa", L"SAcuT, SAcuQ1, SAcuQ2 o SAcuLv"},
          {&CLanePars::SDecLda, L"SDecLda", L"SDecVi, SDecVf o SDeca"},
          {&CLanePars::SManLma, L"SManLma", L"SManVp"}}},
    };
    for (const Gruppo& g : gruppi) {
        if (!g.acceso) continue;
        for (const Valore& v : g.valori) {
            const CSingleConstrPar& parametro = c.*v.parametro;
            const double valore = parametro.GetValore();
            const bool valido = std::isfinite(valore) && (!v.ingressi || valore >= 0);
            if (!valido)
                return ValoreCorsiaNonValido{g.corsia, v.codice, valore,
                                             TestoValoreMessaggio(valore, parametro.GetValoreTesto()), v.ingressi};
        }
    }
    // The stretches between a lane's records: the entry lane's from s1 to s2
    // is IAccLae less IImmLie long, the exit lane's from e2 to e3 UDecLdu
    // less half UManLmu. Shorter than nothing, the records would come out of
    // their order along the alignment.
    struct Tratto {
        Corsia corsia;
        bool acceso;
        const wchar_t* nome;
        double lunghezza;
        const wchar_t* ingressi;
    };
    const Tratto tratti[] = {
        {Corsia::kImmissione, gruppi[0].acceso, L"IAccLae - IImmLie", c.IAccLae.GetValore() - c.IImmLie.GetValore(),
         L"IAccVf, IAccVi, IAcca, IImmVi, IImmV, IImma, IImmd, IImmQ1 o IImmQ2"},
        {Corsia::kUscita, gruppi[1].acceso, L"UDecLdu - UManLmu / 2",
         c.UDecLdu.GetValore() - 0.5 * c.UManLmu.GetValore(), L"UDecVi, UDecVf, UDeca o UManLmu"},
    };
    for (const Tratto& t : tratti) {
        if (t.acceso && t.lunghezza < 0)
            return ValoreCorsiaNonValido{t.corsia, t.nome, t.lunghezza, TestoValoreMessaggio(t.lunghezza, FormattaNumero(t.lunghezza, 3)),
                                         t.ingressi};
    }
    return std::nullopt;
}

CString TestoValoreCorsiaNonValido(const ValoreCorsiaNonValido& v) {
    CString testo;
    if (!v.ingressi) {
        testo.Format(L"%s%s.", TranslateText(L"Valore non valido del parametro di corsia "), v.nome);
        return testo;
    }
    // One translation at a time: each call reuses the same buffer.
    const CString corsia = TranslateText(NomeCorsia(v.corsia));
    testo.Format(TranslateText(std::isfinite(v.valore)
                                   ? L"Con questi valori la %s risulta di lunghezza negativa (%s = %s): modificare %s."
                                   : L"Con questi valori non si pu\u00f2 calcolare la %s (%s = %s): modificare %s."),
                 static_cast<LPCWSTR>(corsia), v.nome, static_cast<LPCWSTR>(v.testoValore), v.ingressi);
    return testo;
}
