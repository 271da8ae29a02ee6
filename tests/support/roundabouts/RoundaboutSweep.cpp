#include "RoundaboutSweep.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace rotatorie {

namespace {

const double kPi = std::acos(-1.0);
double Radianti(double gradi) { return gradi * kPi / 180.0; }

// A fraction in [0, 1] spread over the cases by a stride prime to their count.
double Quota(int k, int passo, int n) { return static_cast<double>((k * passo) % n) / (n - 1); }

std::string Numero(double v) {
    char s[64];
    std::snprintf(s, sizeof s, "%.6f", v);
    return s;
}

const char* NomeAnello(Anello a) {
    switch (a) {
        case Anello::PianoDiDefault: return "plane";
        case Anello::PianoInclinato: return "tilted-plane";
        case Anello::Profilo: return "ring-profile";
    }
    return "";
}
const char* NomeRami(Rami r) {
    switch (r) {
        case Rami::MetodiDiDefault: return "default";
        case Rami::TuttiSuProfilo: return "profiles";
        case Rami::InternoSinistroRuotato: return "inner-left-rotation";
    }
    return "";
}

// The roundabout of case k with n branches: its ground rises by `pendenzaTerreno`
// towards the plan direction `direzioneTerreno`, from 100 at the ring centre.
// `quotaMedia`: the mean of the branch profiles' elevations at the branch
// ends, where the model takes the ring's reference elevation from.
Rotatoria Geometria(int k, int n, bool allaFine, double* quotaMedia) {
    Rotatoria r;
    char nome[32];
    std::snprintf(nome, sizeof nome, "PR-SW%02d", k);
    r.nomePianta = std::wstring(nome, nome + std::char_traits<char>::length(nome));
    r.nome = L"Rotatoria " + r.nomePianta;
    r.centro = {1000.0, 2000.0, 0.0};
    r.raggioEsterno = 13.0 + 45.0 * Quota(k, 7, 54);
    r.raggioInterno = r.raggioEsterno - (5.0 + 5.0 * Quota(k, 11, 54));
    // At most 1.0 above and below the centre across the outer radius: a ring
    // left flat on steeper ground (its default) stands metres off the
    // branches' ground, and their edges climb to it at 37 % between
    // vertical curves reduced to radii of 11 to fit.
    const double pendenzaTerreno = std::min(0.03 * Quota(k, 13, 10), 1.0 / r.raggioEsterno);
    const double direzioneTerreno = Radianti((k * 53) % 360);
    const double quotaCentro = 100.0;
    *quotaMedia = 0.0;

    // Two branches 35 degrees apart, the others spread over the rest of the
    // turn. The outer edges of neighbours 35 degrees apart meet 3.3 W from
    // the centre: W stays within a quarter of the radius.
    const double primo = (k * 37) % 360;
    const double semi = std::min(5.5, 0.25 * r.raggioEsterno);
    for (int i = 0; i < n; ++i) {
        double gradi = i == 0 ? primo : primo + 35.0 + (i - 1) * 325.0 / (n - 1);
        Ramo ramo;
        char nomeRamo[32], interno[32];
        std::snprintf(nomeRamo, sizeof nomeRamo, "SW%02d-%d", k, i + 1);
        std::snprintf(interno, sizeof interno, "TR%04d%02d", k, i + 1);
        ramo.nome = std::wstring(nomeRamo, nomeRamo + std::char_traits<char>::length(nomeRamo));
        ramo.nomeInterno = std::wstring(interno, interno + std::char_traits<char>::length(interno));
        ramo.angolo = Radianti(gradi);
        ramo.versoUscente = (k + i) % 2 == 0;
        ramo.semiEsterno = semi;
        ramo.semiIsolaAnello = 0.4 * semi;
        ramo.semiIsolaPunta = 0.12 * semi;
        ramo.lunghezzaIsola = 12.0 + 8.0 * Quota(k + i, 5, 7);
        ramo.lunghezzaRamo = 25.0 + 10.0 * Quota(k + 2 * i, 3, 5);
        ramo.lunghezzaTracciato = r.raggioEsterno + ramo.lunghezzaRamo + 30.0;

        // The branch's own grade (u: distance from the centre along the
        // branch) through the ground at the ring, or at the branch end.
        const double uFine = r.raggioEsterno + std::max(ramo.lunghezzaRamo, ramo.lunghezzaIsola) + 1.0;
        const double uTerreno = allaFine ? uFine : r.raggioEsterno;
        const double quotaTerreno = quotaCentro + pendenzaTerreno * uTerreno * std::cos(ramo.angolo - direzioneTerreno);
        const double pendenza = -0.08 + 0.16 * Quota(5 * k + 3 * i, 1, 17);
        auto quota = [&](double u) { return quotaTerreno + pendenza * (u - uTerreno); };
        const double lt = ramo.lunghezzaTracciato;
        ramo.profilo = ramo.versoUscente ? std::vector<std::pair<double, double>>{{0.0, quota(0.0)}, {lt, quota(lt)}}
                                         : std::vector<std::pair<double, double>>{{0.0, quota(lt)}, {lt, quota(0.0)}};
        // Cross falls in percent, left and right of the travel, never equal.
        const double sinistra = -1.5 - 0.5 * ((k + i) % 4);
        const double destra = sinistra + ((k + i) % 2 ? 1.0 : -1.0) * (0.5 + 0.5 * ((k + 2 * i) % 3));
        ramo.lista1500 = {{0.0, sinistra, destra}};
        ramo.lista1505 = {{0.0, 0.0, 0.0}};
        *quotaMedia += quota(uFine) / n;
        r.rami.push_back(ramo);
    }
    return r;
}

std::string Chiamate(const Rotatoria& r, Anello anello, Rami rami, double quotaMedia) {
    std::ostringstream s;
    s << "r = GyroformFactory.allocaRotatoria()\n"
         "r.disegna(@HANDLE)\n"
         "cigli = r.getCigli()\n"
         "esterno = cigli[1]\n";
    const double l = 2.0 * kPi * r.raggioEsterno;
    if (anello == Anello::PianoInclinato) {
        // A fourth plane point 0.3 above the others (the reference elevation).
        s << "piano = esterno.getPunti(5)\n"
             "alto = GyroformFactory.AllocaIQvObject(29005)\n"
             "alto.inizializza(esterno, true)\n"
             "alto.SetDato(Dato(4, " << Numero(0.6 * l) << "))\n"
             "alto.SetDato(Dato(5, " << Numero(quotaMedia + 0.3) << "))\n"
             "m = piano.Append(alto)\n"
             "r.ricalcola(esterno, 2, 29005, m, Dato())\n";
    } else if (anello == Anello::Profilo) {
        // Two vertices, a quarter of the ring from its start 0.4 up and
        // three quarters 0.3 down, rounded by curves of radius 300.
        s << "esterno.setTipoCalcolo(8)\n"
             "vertici = esterno.getPunti(8)\n";
        const double prog[2] = {0.25 * l, 0.75 * l}, dz[2] = {0.4, -0.3};
        for (int j = 0; j < 2; ++j) {
            const std::string v = "v" + std::to_string(j);
            s << v << " = GyroformFactory.AllocaIQvObject(29004)\n"
              << v << ".inizializza(esterno, true)\n"
              << v << ".SetDato(Dato(4, " << Numero(prog[j]) << "))\n"
              << v << ".SetDato(Dato(5, " << Numero(quotaMedia + dz[j]) << "))\n"
              << v << ".SetDato(Dato(6, 300.0))\n"
              << "m" << j << " = vertici.Append(" << v << ")\n";
        }
        s << "r.ricalcola(esterno, 1, 29004, m1, Dato())\n";
    }
    for (std::size_t i = 0; i < r.rami.size(); ++i) {
        const int primo = 2 + 4 * static_cast<int>(i);  // the branch's edges 3000, 4000, 5000, 6000
        if (rami == Rami::TuttiSuProfilo) {
            // The outer edges are on rotation by default, the island edges on profiles.
            for (int c : {primo, primo + 3}) {
                const std::string e = "c" + std::to_string(c);
                s << e << " = cigli[" << c << "]\n"
                  << e << ".setTipoCalcolo(8)\n"
                  << "r.ricalcola(" << e << ", 0, 29004, null, Dato())\n";
            }
        } else if (rami == Rami::InternoSinistroRuotato) {
            const std::string e = "c" + std::to_string(primo + 1);
            s << e << " = cigli[" << primo + 1 << "]\n"
              << e << ".setProfRif(5000)\n"
              << e << ".setTipoCalcolo(7)\n"
              << "r.ricalcola(" << e << ", 0, 29006, null, Dato())\n";
        }
    }
    s << "r.disegna3D(null)\n"
         "r.esporta(Point(" << Numero(r.centro.x + r.raggioEsterno + 150.0) << ", " << Numero(r.centro.y) << ", 0.0))\n";
    return s.str();
}

}  // namespace

CasoSweep CasoDelloSweep(int k, bool allaFine) {
    const int n = 3 + k / 9;
    const Anello anello = static_cast<Anello>(k % 3);
    const Rami rami = static_cast<Rami>((k / 3) % 3);
    double quotaMedia = 0.0;
    CasoSweep caso;
    caso.rotatoria = Geometria(k, n, allaFine, &quotaMedia);
    caso.anello = anello;
    caso.rami = rami;
    char nome[96];
    std::snprintf(nome, sizeof nome, "sweep%02d-%d-branches-%s-%s%s", k, n, NomeAnello(anello), NomeRami(rami),
                  allaFine ? "-ground-at-branch-ends" : "");
    caso.nome = nome;
    caso.chiamate = Chiamate(caso.rotatoria, anello, rami, quotaMedia);
    return caso;
}

std::vector<CasoSweep> Sweep() {
    std::vector<CasoSweep> out;
    for (int k = 0; k < 54; ++k) out.push_back(CasoDelloSweep(k, false));
    return out;
}

}  // namespace rotatorie
