// The parameter tables and input rules of libVireoEM's blocks.
#include "param_tables.h"

#include "em/src/blocks.h"

namespace vireo_test {

// One addParamTable call per VIREO_EM_BLOCKS row, in list order; blocks whose type has no
// parameter table add nothing.
std::vector<ParamTable> emParamTables() {
    std::vector<ParamTable> tables;
// Uses only routine and Type, yet must name every field a row passes.
#define VIREO_ADD_TABLE(routine, names, nameCount, minIn, maxIn, outputs, ip, rp, dp, minP, maxP, minS, maxS, group, Type) addParamTable<vireo::em::Type>(tables, vireo::em::table::routine);
    VIREO_EM_BLOCKS(VIREO_ADD_TABLE)
#undef VIREO_ADD_TABLE
    return tables;
}

std::vector<InputTable> emInputTables() {
    std::vector<InputTable> tables;
// Same walk; only blocks declaring input rules get an entry.
#define VIREO_ADD_INPUTS(routine, names, nameCount, minIn, maxIn, outputs, ip, rp, dp, minP, maxP, minS, maxS, group, Type) addInputTable<vireo::em::Type>(tables, vireo::em::table::routine);
    VIREO_EM_BLOCKS(VIREO_ADD_INPUTS)
#undef VIREO_ADD_INPUTS
    return tables;
}

}  // namespace vireo_test
