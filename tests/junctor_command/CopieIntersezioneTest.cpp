// The copies of an intersection id told apart by the shapes of its pieces,
// and the leg of a crossing its pieces were built for, on small made-up
// pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CopieIntersezione.h"

namespace {

// Three pieces of one leg: an island, an entry edge to the east of it, an
// exit edge to the west, the island pointing south from (0, 0).
std::vector<PezzoIntersezione> Ramo(double dx, double dy) {
    auto pezzo = [&](const wchar_t* codice, bool chiuso, std::vector<PezzoIntersezione::Vertice> v) {
        PezzoIntersezione p;
        p.codice = codice;
        p.chiuso = chiuso;
        for (auto& x : v) x.x += dx, x.y += dy;
        p.vertici = v;
        return p;
    };
    return {pezzo(L"rCIG", true, {{0, 0, 0}, {-4, -20, 0}, {4, -20, 0.3}}),
            pezzo(L"rCEIN", false, {{30, -5, 0}, {8, -8, -0.2}, {6, -40, 0}}),
            pezzo(L"rCEOUT", false, {{-30, -5, 0}, {-8, -8, 0.2}, {-6, -40, 0}})};
}

std::vector<PezzoIntersezione> Insieme(std::initializer_list<std::vector<PezzoIntersezione>> copie) {
    std::vector<PezzoIntersezione> out;
    for (const auto& c : copie) out.insert(out.end(), c.begin(), c.end());
    return out;
}

TEST(CopieIntersezione, PickedCopyIsToldApart) {
    struct Caso {
        const char* nome;
        std::vector<PezzoIntersezione> pezzi;
        size_t scelto;
        int copie;
        std::vector<size_t> attesi;
    };
    std::vector<PezzoIntersezione> mancante = Insieme({Ramo(0, 0), Ramo(60, 0)});
    mancante.pop_back();
    const Caso casi[] = {
        {"one copy", Ramo(0, 0), 1, 1, {0, 1, 2}},
        {"two copies, the first picked", Insieme({Ramo(0, 0), Ramo(60, 0)}), 2, 2, {0, 1, 2}},
        {"two copies overlapping, the second picked", Insieme({Ramo(0, 0), Ramo(0, -10)}), 4, 2, {3, 4, 5}},
        {"three in a row, the middle one picked", Insieme({Ramo(0, 0), Ramo(60, 0), Ramo(120, 0)}), 5, 3, {3, 4, 5}},
        {"three, the last one picked", Insieme({Ramo(0, 0), Ramo(60, 0), Ramo(120, 0)}), 6, 3, {6, 7, 8}},
        {"a copy without a piece", mancante, 0, 2, {}},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        int copie = 0;
        EXPECT_EQ(PezziDellaCopia(c.pezzi, c.scelto, copie), c.attesi);
        EXPECT_EQ(copie, c.copie);
    }
}

// The leg on the south side (island from (0, -5) to (0, -45), entry corner
// east) and the one across the main road (island pointing north, entry
// corner west): the pieces of the south leg fit only the first, wherever
// they were moved, also across the main road.
TEST(CopieIntersezione, LegIsTheOneWhoseSidesThePiecesKeep) {
    const ads_point baseSud = {0, -5, 0}, apiceSud = {0, -45, 0}, uscitaSud = {-6, -5, 0}, ingressoSud = {12, -5, 0};
    const ads_point baseNord = {0, 5, 0}, apiceNord = {0, 45, 0}, uscitaNord = {6, 5, 0}, ingressoNord = {-12, 5, 0};
    for (double dy : {0.0, 25.0, 60.0}) {
        SCOPED_TRACE(dy);
        const auto pezzi = Ramo(0, dy);
        EXPECT_GT(AccordoRamo(pezzi, baseSud, apiceSud, uscitaSud, ingressoSud), 0.5);
        EXPECT_LT(AccordoRamo(pezzi, baseNord, apiceNord, uscitaNord, ingressoNord), -0.5);
    }
    // Without the exit side nothing tells.
    auto soloIngresso = Ramo(0, 0);
    soloIngresso.pop_back();
    EXPECT_EQ(AccordoRamo(soloIngresso, baseSud, apiceSud, uscitaSud, ingressoSud), 0);
}

}  // namespace
