/*
 * Lets a benchmark measure one read in a new process. OpenInFreshProcess reruns this executable
 * through /proc/<pid>/exe with the path in VORTANA_OPEN_ONLY; in that child, RunAsOpenOnlyProcess
 * reads the file, prints the peak RSS and the read time, and exits.
 */
#include "OpenPeak.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "AcDbDatabase.h"
#include "DxfFile.h"

void RunAsOpenOnlyProcess() {
    const char* only = std::getenv("VORTANA_OPEN_ONLY");
    if (!only) return;
    auto start = std::chrono::steady_clock::now();
    AcDbDatabase db(false);
    if (!vplat::ReadDxfFile(only, &db, nullptr)) std::_Exit(1);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%ld %.1f\n", usage.ru_maxrss, ms);
    std::fflush(stdout);
    // _Exit skips destructors, so the drawing's teardown adds no time or output.
    std::_Exit(0);
}

long OpenInFreshProcess(const std::string& path, double* ms) {
    std::string cmd = "VORTANA_OPEN_ONLY='" + path + "' /proc/" + std::to_string(getpid()) + "/exe";
    FILE* p = popen(cmd.c_str(), "r");
    long kb = -1;
    *ms = -1;
    if (!p || std::fscanf(p, "%ld %lf", &kb, ms) != 2) kb = -1;
    if (p) pclose(p);
    return kb;
}
