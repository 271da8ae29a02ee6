// The pieces that carry one intersection id, told apart into the copies a
// designer made of them (a copy keeps the extended data, so every copy of a
// leg carries its id), and the leg of a crossing the pieces were built for.
#pragma once

#include <afx.h>
#include <arx.h>

#include <vector>

struct PezzoIntersezione {
    AcDbObjectId id;
    CString codice;  // the edge code of the record
    bool chiuso = false;
    struct Vertice {
        double x, y, bulge;
    };
    std::vector<Vertice> vertici;
};

// A polyline of the drawing as a piece of that code; no vertices when it
// cannot be read.
PezzoIntersezione LeggiPezzo(AcDbObjectId id, const CString& codice);

// The pieces that stand together with the piece `scelto`: all of them when
// they form one copy. Two pieces are twins when they carry the same code
// and one is the other moved; the copies of an id are whole when every
// piece has as many twins as there are other copies, and then the picked
// piece's copy is made of the pieces whose twins lie where its own do,
// seen from each. `copie` is how many copies carry the id (the most twins
// of a piece, plus one). Empty when there are copies that are not whole,
// so that which piece belongs to which cannot be told.
std::vector<size_t> PezziDellaCopia(const std::vector<PezzoIntersezione>& pezzi, size_t scelto, int& copie);

// How well a leg of a crossing fits the pieces: the leg's island runs from
// its base point `base` to its apex `apice`, its exit corner is `uscita`
// and its entry corner `ingresso`. The pieces of the entry side (codes
// ending in "IN") and of the exit side (ending in "OUT", the open left-turn
// lane edges left out) lie on either side of the island's axis, and
// which side is which, seen from base to apex, tells the legs on the two
// sides of the main road apart wherever the pieces were moved. Positive for
// the leg the pieces were built for, negative for the one across the main
// road, 0 when the pieces have no entry or no exit side.
double AccordoRamo(const std::vector<PezzoIntersezione>& pezzi, const ads_point base, const ads_point apice,
                   const ads_point uscita, const ads_point ingresso);
