// The parameter tables and input rules of libVireoST's blocks.
#include "param_tables.h"

#include "st/src/blocks.h"

namespace vireo_test {

// One addParamTable call per VIREO_ST_BLOCKS row, in list order; blocks whose type has no
// parameter table add nothing.
std::vector<ParamTable> stParamTables() {
    std::vector<ParamTable> tables;
// ST rows carry an extra row field, so this macro takes sixteen; only routine and Type are used.
#define VIREO_ADD_TABLE(routine, names, nameCount, minIn, maxIn, outputs, ip, rp, dp, minP, maxP, minS, maxS, group, row, Type) addParamTable<vireo::st::Type>(tables, vireo::st::table::routine);
    VIREO_ST_BLOCKS(VIREO_ADD_TABLE)
#undef VIREO_ADD_TABLE
    return tables;
}

std::vector<InputTable> stInputTables() {
    std::vector<InputTable> tables;
// Same sixteen-field shape; only blocks declaring input rules get an entry.
#define VIREO_ADD_INPUTS(routine, names, nameCount, minIn, maxIn, outputs, ip, rp, dp, minP, maxP, minS, maxS, group, row, Type) addInputTable<vireo::st::Type>(tables, vireo::st::table::routine);
    VIREO_ST_BLOCKS(VIREO_ADD_INPUTS)
#undef VIREO_ADD_INPUTS
    return tables;
}

}  // namespace vireo_test
