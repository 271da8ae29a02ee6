// The shipped styles on generated roads of three width classes: each style
// loaded into each leg as the main dialog loads it (its island and curb
// return values replace the sizing from the road widths), then the leg built
// as the command builds it. The kerbs of every built leg must run without a
// corner; the table of built legs is printed, and what each style is made
// for must build.
#include "StiliSuStradeGenerate.h"

namespace stilistrade {

// One style per test, so that the three run side by side.
class StiliSuStradeGenerateTabella : public StiliSuStradeGenerate, public ::testing::WithParamInterface<int> {};

TEST_P(StiliSuStradeGenerateTabella, ShippedStylesBuildOnTheirRoads) {
    const Stile stili[] = {kStili[GetParam()]};
    CaricaFile();
    // style, class, curve, angle, lanes, arrangement -> built legs
    std::map<std::wstring, std::map<int, std::map<int, std::map<int, std::map<int, std::map<int, Conteggio>>>>>>
        tabella;
    // Crossings built both as the dialog opens and with each leg selected.
    int confronti = 0;
    std::string diversi;
    for (const Stile& stile : stili)
        for (int classe = 0; classe < 3; ++classe) {
            const bool propria = std::find(stile.classi.begin(), stile.classi.end(), classe) != stile.classi.end();
            const Classe& c = kClassi[classe];
            for (double curva : kCurve)
                for (double angolo : kAngoli)
                    for (int corsie = 0; corsie < kNumeroCorsie; ++corsie) {
                        if (!NellaTabella(propria, curva, corsie)) continue;
                        for (int disposizione = 0; disposizione < kNumeroDisposizioni; ++disposizione)
                            for (int verso : {CSecondariaJunctor::kIn, CSecondariaJunctor::kOut}) {
                                if (disposizione == kIncrocio && verso == CSecondariaJunctor::kOut) continue;
                                legs::Incrocio i = IncrocioDi(c, curva, angolo,
                                                              disposizione == kTSinistra ? CSecondariaJunctor::kSinistra
                                                                                         : CSecondariaJunctor::kDestra,
                                                              verso);
                                i.attraversa = disposizione == kIncrocio;
                                const std::string nome = U8(stile.nome) + " " + c.nome + " " + legs::Descrivi(i) +
                                                         " " + kNomiCorsie[corsie] + (i.attraversa ? " incrocio" : "");
                                // A crossing as the dialog opens (pressed "Disegna" at once)
                                // builds each leg as selecting it and choosing its style
                                // again does; checked on the straight road and the tightest
                                // curve, with no lanes and with all lanes, to keep it short.
                                const bool aperto = i.attraversa && propria && (curva == 0 || curva == 120) &&
                                                    (corsie == kNessuna || corsie == kTutte);
                                std::vector<std::vector<std::string>> scelti;
                                Costruisci(stile.nome, i, corsie, nome,
                                           tabella[stile.nome][classe][static_cast<int>(curva)]
                                                  [static_cast<int>(angolo)][corsie][disposizione],
                                           propria && NellaQuota(corsie), aperto ? &scelti : nullptr);
                                if (aperto) {
                                    ++confronti;
                                    if (CostruisciAperto(stile.nome, i, corsie) != scelti)
                                        diversi += nome + "\n";
                                }
                            }
                    }
        }

    // The table in full on request: per style, class, curve, angle and lane
    // set the legs built whole (+ those built without the drop island's
    // shoulder) of those tried, for each arrangement (In and Out legs
    // together). Always: per style on its classes, a row per curve with the
    // legs whole of those tried at each angle (no lanes, entry lane, all
    // lanes).
    const bool dettaglio = std::getenv("VORTANA_RAMI_TABELLA") != nullptr;
    int interi = 0, senzaBanchina = 0, legs = 0;
    std::string mancanti;
    for (const Stile& stile : stili)
        for (int classe = 0; classe < 3; ++classe) {
            if (!tabella[stile.nome].count(classe)) continue;
            const bool perQuesta = std::find(stile.classi.begin(), stile.classi.end(), classe) != stile.classi.end();
            if (dettaglio) {
                std::printf("\n%s, %s%s\n", U8(stile.nome).c_str(), kClassi[classe].nome,
                            perQuesta ? "" : " (not its class)");
                std::printf("curve | angle | lanes      | T right | T left | crossing\n");
            }
            std::map<int, std::map<int, Conteggio>> quota;  // curve, angle
            for (double curva : kCurve)
                for (double angolo : kAngoli)
                    for (int corsie = 0; corsie < kNumeroCorsie; ++corsie) {
                        const auto& c = tabella[stile.nome][classe][static_cast<int>(curva)];
                        if (!c.count(static_cast<int>(angolo)) || !c.at(static_cast<int>(angolo)).count(corsie))
                            continue;
                        const auto& riga = c.at(static_cast<int>(angolo)).at(corsie);
                        if (dettaglio)
                            std::printf("%5d | %5d | %-10s", static_cast<int>(curva), static_cast<int>(angolo),
                                        kNomiCorsie[corsie]);
                        for (int d = 0; d < kNumeroDisposizioni; ++d) {
                            const Conteggio& n = riga.at(d);
                            if (dettaglio) {
                                if (n.senzaBanchina)
                                    std::printf(" | %d+%d/%d", n.interi, n.senzaBanchina, n.totale);
                                else
                                    std::printf(" | %d/%d", n.interi, n.totale);
                            }
                            interi += n.interi;
                            senzaBanchina += n.senzaBanchina;
                            legs += n.totale;
                            if (perQuesta && NellaQuota(corsie)) {
                                Conteggio& q = quota[static_cast<int>(curva)][static_cast<int>(angolo)];
                                q.interi += n.interi;
                                q.senzaBanchina += n.senzaBanchina;
                                q.totale += n.totale;
                            }
                            const Richiesta r = perQuesta ? Richiesto(angolo, curva, corsie) : kNulla;
                            if ((r == kIntero && n.interi != n.totale) ||
                                (r == kCostruito && n.interi + n.senzaBanchina != n.totale))
                                mancanti += U8(stile.nome) + ", " + kClassi[classe].nome + ", curve " +
                                            std::to_string(static_cast<int>(curva)) + ", " +
                                            std::to_string(static_cast<int>(angolo)) + " degrees, " +
                                            kNomiCorsie[corsie] + ", " + kNomiDisposizioni[d] + "\n";
                        }
                        if (dettaglio) std::printf("\n");
                    }
            if (!perQuesta) continue;
            std::printf("\n%s, %s: legs whole (no lanes, entry lane, all lanes)\ncurve ", U8(stile.nome).c_str(),
                        kClassi[classe].nome);
            for (double angolo : kAngoli) std::printf("| %5d ", static_cast<int>(angolo));
            std::printf("| all\n");
            Conteggio tutti;
            for (double curva : kCurve) {
                if (!quota.count(static_cast<int>(curva))) continue;
                Conteggio riga;
                std::printf("%5d ", static_cast<int>(curva));
                for (double angolo : kAngoli) {
                    const Conteggio& q = quota[static_cast<int>(curva)][static_cast<int>(angolo)];
                    std::printf("| %2d/%2d ", q.interi, q.totale);
                    riga.interi += q.interi;
                    riga.totale += q.totale;
                }
                std::printf("| %d/%d\n", riga.interi, riga.totale);
                tutti.interi += riga.interi;
                tutti.totale += riga.totale;
            }
            std::printf("whole: %d of %d (%.1f %%)\n", tutti.interi, tutti.totale,
                        100.0 * tutti.interi / std::max(1, tutti.totale));
            if (std::find(stile.quota.begin(), stile.quota.end(), classe) != stile.quota.end()) {
                EXPECT_GE(tutti.interi, kQuotaInteri * tutti.totale) << U8(stile.nome) << ", " << kClassi[classe].nome;
            }
        }
    std::printf("\nWhy legs on their styles' classes were not whole (no lanes, entry lane, all lanes):\n");
    for (const auto& [motivo, quanti] : m_motivi) {
        std::string riga = U8(motivo);
        if (!riga.empty() && riga[0] == '\n') riga.erase(0, 1);
        std::printf("%5d %s\n", quanti, riga.c_str());
    }
    std::printf("\n%d of %d legs built whole, %d more without the drop island's shoulder; worst kerb joint %.6f "
                "degrees (%s); shoulder closest to its kerb %.3f (%s); kerb deepest in the main road %.4f (%s); "
                "worst triangular island shoulder joint %.6f degrees (%s)\n",
                interi, legs, senzaBanchina, m_giuntoPeggiore, m_giuntoDove.c_str(), m_banchinaVicina,
                m_banchinaDove.c_str(), m_dentroPeggiore, m_dentroDove.c_str(), m_giuntoIsolePeggiore,
                m_giuntoIsoleDove.c_str());
    EXPECT_TRUE(mancanti.empty()) << "not every leg built as its style should:\n" << mancanti;
    EXPECT_GT(confronti, 0);
    EXPECT_TRUE(diversi.empty()) << "built otherwise as the dialog opens than with each leg selected:\n" << diversi;
    // On a straight road a T on the left at 180 - a degrees is the T on the
    // right at a degrees turned half round (the traffic with it): each cell
    // builds the same, so no side or skew is favoured by a sign of the build.
    for (const auto& [nome, classi] : tabella)
        for (const auto& [classe, curve] : classi) {
            if (!curve.count(0)) continue;
            const auto& dritta = curve.at(0);
            for (const auto& [angolo, celle] : dritta)
                for (const auto& [corsie, riga] : celle) {
                    const Conteggio& destra = riga.at(kTDestra);
                    const Conteggio& sinistra = dritta.at(180 - angolo).at(corsie).at(kTSinistra);
                    EXPECT_TRUE(destra.interi == sinistra.interi && destra.senzaBanchina == sinistra.senzaBanchina)
                        << U8(nome) << ", " << kClassi[classe].nome << ", " << kNomiCorsie[corsie] << ": T right at "
                        << angolo << " degrees " << destra.interi << "+" << destra.senzaBanchina << ", T left at "
                        << 180 - angolo << " degrees " << sinistra.interi << "+" << sinistra.senzaBanchina;
                }
        }
    // Every kerb and shoulder outline drawn, of a leg built or refused, runs
    // without a corner; no shoulder touches or crosses its kerb.
    EXPECT_LT(m_giuntoPeggiore, 0.01) << m_giuntoDove;
    EXPECT_GE(m_banchinaVicina, 0.01) << m_banchinaDove;
    // No outer edge or shoulder reaches into the main road, on the inside
    // of a curve or its outside; the triangular islands' shoulders close
    // along the main shoulder without a corner.
    EXPECT_LE(m_dentroPeggiore, 0.01) << m_dentroDove;
    EXPECT_LT(m_giuntoIsolePeggiore, 0.01) << m_giuntoIsoleDove;
}

INSTANTIATE_TEST_SUITE_P(Stili, StiliSuStradeGenerateTabella, ::testing::Range(0, 3),
                         [](const ::testing::TestParamInfo<int>& info) { return U8(kStili[info.param].nome); });

}  // namespace stilistrade
