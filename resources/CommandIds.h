// Command ids of menus, accelerators and the toolbar. A command's status-bar
// prompt is the string-table entry of the same id (res::LoadStr).
#pragma once

namespace res {

// Calculation.
constexpr unsigned ID_CALC_START = 32771;
constexpr unsigned ID_CALC_STOP = 32787;
constexpr unsigned ID_CALC_PARAMETERS = 32809;
constexpr unsigned ID_FILE_SAVE_RESULTS = 32810;
constexpr unsigned ID_CALC_THERMO_PARAMETERS = 32811;
// Ours: the results to CSV or an .xlsx workbook at full precision.
constexpr unsigned ID_FILE_EXPORT_RESULTS = 33060;

// Component matrix view.
constexpr unsigned ID_ADD_COMPONENT = 32772;
constexpr unsigned ID_REMOVE_COMPONENT = 32773;
constexpr unsigned ID_ADD_SPECIES = 32774;
constexpr unsigned ID_REMOVE_SPECIES = 32775;
constexpr unsigned ID_CHANGE_BASIS = 32776;

// Solid phases view.
constexpr unsigned ID_ADD_SOLID = 33200;
constexpr unsigned ID_REMOVE_SOLID = 33201;

// Volumes and pX view.
constexpr unsigned ID_TITRATION_MODE = 32777;
constexpr unsigned ID_BUFFER_MODE = 32778;

// Grid views.
constexpr unsigned ID_NUMBER_FORMAT = 32779;

// Plan matrix and volumes views.
constexpr unsigned ID_ADD_POINTS = 32784;
constexpr unsigned ID_REMOVE_SELECTED_POINTS = 32785;
constexpr unsigned ID_ADD_POINT = 32800;
constexpr unsigned ID_REMOVE_POINT = 32801;
constexpr unsigned ID_FILL_COLUMN = 32802;
// Beyond the original menus: a TAB/LF block pasted into the plan or the
// volumes and pX grid (Ctrl+V keeps pasting into the edit box).
constexpr unsigned ID_PASTE_BLOCK = 32900;

// Graphs view.
constexpr unsigned ID_GRAPH_LOG = 32780;
constexpr unsigned ID_GRAPH_FRACTION = 32781;
constexpr unsigned ID_GRAPH_SUM = 32782;
constexpr unsigned ID_GRAPH_AXIS_X = 32783;
constexpr unsigned ID_GRAPH_COLORS = 32790;
constexpr unsigned ID_GRAPH_FONT = 32791;
constexpr unsigned ID_COPY_BITMAP = 32806;
constexpr unsigned ID_COPY_TEXT = 32807;
// Ours: the graph to an SVG, PNG or PDF file.
constexpr unsigned ID_GRAPH_SAVE = 32950;
// The look of the graphs, kept in the program's profile.
constexpr unsigned ID_GRAPH_STYLE_PUB = 33100;
constexpr unsigned ID_GRAPH_GRID = 33101;
constexpr unsigned ID_GRAPH_PH = 33102;
constexpr unsigned ID_GRAPH_TITLE = 33103;
constexpr unsigned ID_GRAPH_MARKERS = 33104;

// Main frame.
constexpr unsigned ID_VIEW_LOG = 32788;
constexpr unsigned ID_HELP_CONTENTS = 32804;
constexpr unsigned ID_HELP_WEB = 32805;

// Plug-in commands, given out in discovery order.
constexpr unsigned ID_PLUGIN_FIRST = 1124;
constexpr unsigned ID_PLUGIN_LAST = 1224;

// The framework's standard commands.
constexpr unsigned ID_FILE_NEW = 57600;
constexpr unsigned ID_FILE_OPEN = 57601;
constexpr unsigned ID_FILE_SAVE = 57603;
constexpr unsigned ID_FILE_SAVE_AS = 57604;
constexpr unsigned ID_FILE_PRINT_SETUP = 57606;
constexpr unsigned ID_FILE_PRINT = 57607;
constexpr unsigned ID_FILE_PRINT_PREVIEW = 57609;
constexpr unsigned ID_FILE_MRU_FILE1 = 57616; // four recent files: 57616..57619
constexpr unsigned ID_FILE_MRU_COUNT = 4;
constexpr unsigned ID_EDIT_COPY = 57634;
constexpr unsigned ID_EDIT_UNDO = 57643;
constexpr unsigned ID_EDIT_REDO = 57644;
constexpr unsigned ID_EDIT_PASTE = 57637;
constexpr unsigned ID_APP_ABOUT = 57664;
constexpr unsigned ID_APP_EXIT = 57665;
constexpr unsigned ID_CONTEXT_HELP = 57666;
constexpr unsigned ID_VIEW_TOOLBAR = 59392;
constexpr unsigned ID_VIEW_STATUS_BAR = 59393;

// The Help button of dialogs and property pages.
constexpr unsigned ID_HELP = 9;

// Status-bar panes after the message pane.
constexpr unsigned ID_INDICATOR_MODIFIED = 111;
constexpr unsigned ID_INDICATOR_RESULTS = 112;

// The status bar's icons: the results (valid, crossed out) and the unsaved
// changes (none, some).
constexpr unsigned IDI_RESULTS_VALID = 147;
constexpr unsigned IDI_RESULTS_INVALID = 148;
constexpr unsigned IDI_SAVED = 149;
constexpr unsigned IDI_MODIFIED = 150;

// Resource ids shared by the main frame: menu, accelerators, toolbar and the
// document template string.
constexpr unsigned IDR_MAINFRAME = 128;

// Popup menus of the data views (the first submenu is the popup).
constexpr unsigned IDR_PLAN_MENU = 139;
constexpr unsigned IDR_COMPONENT_MENU = 145;
constexpr unsigned IDR_CONC_MENU = 146;
constexpr unsigned IDR_VOLUMES_MENU = 158;
constexpr unsigned IDR_GRAPH_MENU = 159;
constexpr unsigned IDR_SOLIDS_MENU = 33202;

// String ids with a fixed role.
constexpr unsigned AFX_IDS_APP_TITLE = 57344;
constexpr unsigned IDS_XKIND_FIRST = 61449; // X-axis kinds 0..4: 61449..61453

} // namespace res
