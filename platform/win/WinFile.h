// Files: whether a path names a file or a folder; temporary names, moving
// and deleting. Every path takes either separator.
#pragma once

#include "WinTypes.h"

#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010
#define FILE_ATTRIBUTE_NORMAL 0x00000080

extern "C" {
// FILE_ATTRIBUTE_NORMAL for a file, FILE_ATTRIBUTE_DIRECTORY for a folder,
// INVALID_FILE_ATTRIBUTES when nothing is there; either separator.
DWORD GetFileAttributesW(LPCWSTR fileName);
// Creates an empty file of a name no file has, "<folder>\\<prefix><n>.TMP" (at
// most three characters of the prefix), and gives its path (MAX_PATH
// characters). Nonzero when made; a nonzero `unique` only builds the name.
UINT GetTempFileNameW(LPCWSTR pathName, LPCWSTR prefix, UINT unique, LPWSTR tempFileName);
// MOVEFILE_REPLACE_EXISTING lets the move take the place of a file.
BOOL MoveFileExW(LPCWSTR existing, LPCWSTR replacement, DWORD flags);
BOOL DeleteFileW(LPCWSTR fileName);
}
#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define GetFileAttributes GetFileAttributesW
#define GetTempFileName GetTempFileNameW
#define MoveFileEx MoveFileExW
#define DeleteFile DeleteFileW
