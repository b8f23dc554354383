// Ids of the string-table texts the code asks for by name. The texts are in
// StringTableData.inc; a text that only one file uses may keep its id there.
#pragma once

namespace res {

// Messages.
constexpr unsigned IDS_GRAPH_IMPOSSIBLE = 113;   // no graph before the concentrations
constexpr unsigned IDS_BASIS_ZERO_COEFF = 114;   // cross coefficient zero: no basis change
constexpr unsigned IDS_TOO_MANY_SPECIES = 117;   // over the limit of 960 species
constexpr unsigned IDS_EDIT_DURING_RUN = 144;    // no edit while a calculation runs
constexpr unsigned IDS_RUN_STOPPED = 157;        // the user stopped the calculation

// Document.
constexpr unsigned IDS_DOC_TEMPLATE = 128;       // title, name, type, filter, extension...
constexpr unsigned IDS_NEW_COMPONENT = 140;      // name of an added component
constexpr unsigned IDS_NEW_SPECIES = 143;        // name of an added species
constexpr unsigned IDS_UNTITLED = 145;           // title of a new system
constexpr unsigned IDS_NEW_SOLID = 3140;         // name of an added solid phase

// Information view and the log of a run (printf formats, CR LF).
constexpr unsigned IDS_SYSTEM_TITLE_LINE = 135;  // %s: the system's title
constexpr unsigned IDS_SYSTEM_COUNTS = 148;      // components, species, plan points
constexpr unsigned IDS_TITRATION_NOTE = 149;     // concentrations from titrant volumes
constexpr unsigned IDS_BUFFER_NOTE = 150;        // %s: the buffer species
constexpr unsigned IDS_SOLIDS_COUNT = 3143;      // number of solid phases, when there are any
constexpr unsigned IDS_POINT_ERROR = 154;        // point, error parameter
constexpr unsigned IDS_POINT_OK = 155;           // point, iterations, initial guesses
constexpr unsigned IDS_POINT_STOPPED = 156;      // point at which the user stopped

// The report (printf formats, CR LF), after the title and counts above.
constexpr unsigned IDS_FILE_ACCESS = 118;        // %s: a file that could not be written
constexpr unsigned IDS_REPORT_TITRATION = 175;   // initial volume, titrant concentration
constexpr unsigned IDS_REPORT_TITRANT_ROW = 176; // a component's initial and titrant amounts
constexpr unsigned IDS_REPORT_VOLUMES = 177;     // heading of the titrant volumes
constexpr unsigned IDS_REPORT_PLAN = 178;        // heading of the plan totals
constexpr unsigned IDS_REPORT_MATRIX = 179;      // heading of the stoichiometric matrix
constexpr unsigned IDS_REPORT_RESULTS = 180;     // heading of the equilibrium concentrations
constexpr unsigned IDS_REPORT_PX = 181;          // %s: the buffer species, heading of its pX

// The report's tables of the solid phases (printf formats, CR LF).
constexpr unsigned IDS_REPORT_SOLIDS_MATRIX = 3120; // lgK, coefficients, name of each solid
constexpr unsigned IDS_REPORT_SOLIDS_AMOUNT = 3121; // amounts per point, mol per litre
constexpr unsigned IDS_REPORT_SOLIDS_SI = 3122;     // saturation indices per point

// Graphs.
constexpr unsigned IDS_XAXIS_FAILED = 160;       // the X values could not be computed
constexpr unsigned IDS_GRAPH_VALUES_FAILED = 161; // the graph values could not be computed
constexpr unsigned IDS_POINT_NUMBER = 162;       // X axis title: point number
constexpr unsigned IDS_TITRANT_VOLUME = 163;     // X axis title: titrant volume

// Windows and menus; the window names are also their help keywords.
constexpr unsigned IDS_OPERATIONS_MENU = 139;    // "Операции"
constexpr unsigned IDS_LOG_WINDOW = 153;
constexpr unsigned IDS_DATA_MANAGER = 166;
constexpr unsigned IDS_INFO_WINDOW = 167;
constexpr unsigned IDS_COMPONENTS_WINDOW = 168;
constexpr unsigned IDS_PLAN_WINDOW = 169;
constexpr unsigned IDS_VOLUMES_WINDOW = 170;
constexpr unsigned IDS_CONC_WINDOW = 171;
constexpr unsigned IDS_GRAPHS_WINDOW = 172;
constexpr unsigned IDS_SOLIDS_WINDOW = 3142;
constexpr unsigned IDS_HELP_CONTENTS = 173;
constexpr unsigned IDS_RUN_PARAMETERS = 182;
constexpr unsigned IDS_ACTIVITY_PAGE = 183;     // the calculation parameters' pages
constexpr unsigned IDS_CHARGES_PAGE = 184;
constexpr unsigned IDS_BUFFER_PAGE = 185;

// The data manager's nodes below the system.
constexpr unsigned IDS_NODE_COMPONENTS = 130;
constexpr unsigned IDS_NODE_PLAN = 131;
constexpr unsigned IDS_NODE_VOLUMES = 132;
constexpr unsigned IDS_NODE_CONC = 133;
constexpr unsigned IDS_NODE_GRAPHS = 134;
constexpr unsigned IDS_NODE_SOLIDS = 3141;

} // namespace res
