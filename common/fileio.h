#pragma once
// Files on every system, in four parts: reading (fileread.h), writing whole
// or not at all (atomicwrite.h), the temporary files that a signal removes
// (temporaryfiles.h) and telling one file from another (fileidentity.h).
// This header brings in the parts that callers use.

#include "common/atomicwrite.h"
#include "common/filebase.h"
#include "common/fileidentity.h"
#include "common/fileread.h"
