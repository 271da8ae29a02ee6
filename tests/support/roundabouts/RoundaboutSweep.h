// A sweep of plan roundabouts as a new user would try them, each with its
// file of managed calls: read, the ring and the branch edges put on one of
// the ways a designer sets their elevations, computed, drawn in 3D and
// exported.
#pragma once

#include <string>
#include <vector>

#include "RoundaboutGenerator.h"

namespace rotatorie {

// How the ring's elevations are set: the plane the model fits by default,
// a plane tilted by a fourth point, or the outer ring on a profile of its own.
enum class Anello { PianoDiDefault, PianoInclinato, Profilo };
// How the branch edges' elevations are set: the model's defaults, every
// branch edge on a profile, or each inner left edge on rotation about the
// inner right edge.
enum class Rami { MetodiDiDefault, TuttiSuProfilo, InternoSinistroRuotato };

struct CasoSweep {
    std::string nome;       // names the case in test output and file names
    Rotatoria rotatoria;    // one roundabout a drawing, its first entity the inner circle
    Anello anello;
    Rami rami;
    std::string chiamate;   // the file of managed calls; "@HANDLE" stands for the inner circle's handle
};

// The sweep's 54 roundabouts: 3 to 8 branches, one pair of them 35 degrees
// apart, outer radius 13 to 58, ring widths 5 to 10, branch grades -8 % to
// +8 % on alignments running out from and in towards the ring, cross falls
// that differ left and right, ground tilted 0 to 3 %; every number of
// branches with every pairing of the ring's and the branches' methods.
std::vector<CasoSweep> Sweep();

// Case k (0 to 53) of the sweep. The branch profiles pass through the
// ground at the ring, or with `allaFine` at the branch ends: the ring, at
// their ends' mean, then stands off the branches' grade lines, and their
// edges climb or fall to it in short vertical curves.
CasoSweep CasoDelloSweep(int k, bool allaFine);

}  // namespace rotatorie
