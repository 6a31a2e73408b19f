// Fills the service tables with the host's slot functions.
#pragma once

#include "host_records.h"

namespace testhost {

void FillCrtTable(bv::Word* table);
void FillSysTable(bv::Word* table);
void FillDosTable(bv::Word* table);

}  // namespace testhost
