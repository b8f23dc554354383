/*
 * TAVO plug-in interface.
 *
 * A plug-in is a shared library "Plug-ins/<name>/plugin.so" in the folder of
 * the tavo program. At start-up tavo lists the sub-folders of "Plug-ins" in
 * byte order of their names (names beginning with "." are skipped), loads each
 * plugin.so, calls its GetMenuItems export once and unloads it again. The block
 * it returns becomes one submenu of the "Модули" menu. When the user chooses
 * an item, tavo loads the library again (the same file it scanned: one
 * replaced since is not run), calls the function the item names on a
 * PluginSystemRecord that describes the open document, and unloads the
 * library when the function returns.
 *
 * The header needs C11 or C++11. Texts are 8-bit, code page 1251. Every
 * export is a plain C function:
 *
 *   TAVO_PLUGIN_EXPORT PluginMenuBlock* GetMenuItems(void);
 *   TAVO_PLUGIN_EXPORT int32_t <function>(PluginSystemRecord* pRecord);
 *
 * A command function returns non-zero when it changed the document's data:
 * tavo then marks the document modified, drops the calculated results and
 * makes every view reload everything. Zero means nothing changed. Functions
 * run on the interface thread, never while a calculation runs; a plug-in may
 * show its own (modal) windows with the Qt 6 Widgets libraries tavo runs on.
 *
 * What tavo does about a plug-in that breaks these rules:
 * - Before a command runs on a document with unsaved changes, tavo writes a
 *   recovery copy of it. A command that crashes, calls exit() or never
 *   returns takes the program down (nothing in the process can survive it),
 *   but the next start offers the copy with the user's edits.
 * - After a command tavo checks the document's data: every name must still
 *   end in a NUL inside its 100 bytes, and no number may have become an
 *   infinity or a NaN. A command that fails the check, or lets a C++
 *   exception out of its function (never do that: the boundary is C), has
 *   every array put back as it was before the call, and the user is told so
 *   with the plug-in's name.
 * - A library file replaced after the program started is not run; the user
 *   is asked to restart the program.
 */
#ifndef TAVO_PLUGIN_H
#define TAVO_PLUGIN_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define TAVO_PLUGIN_EXTERN_C extern "C"
#else
#define TAVO_PLUGIN_EXTERN_C
#endif
/* Marks an export; plug-ins are best built with -fvisibility=hidden. */
#define TAVO_PLUGIN_EXPORT TAVO_PLUGIN_EXTERN_C __attribute__((visibility("default")))

#ifdef __cplusplus
#define TAVO_PLUGIN_STATIC_ASSERT(expr, msg) static_assert(expr, msg)
#else
#define TAVO_PLUGIN_STATIC_ASSERT(expr, msg) _Static_assert(expr, msg)
#endif

/*
 * The menu block GetMenuItems returns. Byte layout:
 *
 *   offset 0  int32  nSize: total size of the block in bytes
 *   offset 4  int32  reserved; tavo does not read it
 *   offset 8         submenu title, NUL-terminated
 *   then             items, one after another, each:
 *                      item text, NUL-terminated (an empty text ends the list)
 *                      status-bar prompt, NUL-terminated
 *                      name of the exported function to run, NUL-terminated
 *                      4 bytes, unaligned: tavo writes the item's command id
 *
 * The list also ends at the first position at or beyond nSize. Every item
 * must lie wholly inside nSize bytes, and nSize must not exceed the bytes
 * allocated. A block that breaks a rule is refused whole (the log window
 * names the plug-in and the reason); tavo reads nothing outside it.
 *
 * Memory: the plug-in allocates the block with malloc() and hands it over
 * with the return. tavo checks that it is a block malloc() handed out (a
 * static or stack block is refused, with a line in the log window naming the
 * plug-in), copies it while the library is still loaded, writes the command
 * ids into its copy and releases the plug-in's block with free() at once. The
 * plug-in must not use the block after returning it. Returning NULL means no
 * menu. Never return static or stack memory.
 *
 * Limits: at most 100 plug-ins, and 101 command ids (1124 to 1224) for the
 * items of all plug-ins together. A plug-in whose items do not all fit in the
 * ids left is not loaded at all.
 */
typedef struct PluginMenuBlock {
    int32_t nSize;
    int32_t nReserved;
    /* title and items follow from offset 8 */
} PluginMenuBlock;

#define TAVO_PLUGIN_BLOCK_HEADER 8
#define TAVO_PLUGIN_MAX_PLUGINS 100
#define TAVO_PLUGIN_FIRST_ID 1124
#define TAVO_PLUGIN_LAST_ID 1224

/*
 * What a command function gets: copies of the document's fields. The record
 * lives for one call only.
 *
 * The pointers are the document's own arrays. A plug-in may change their
 * elements in place, within their sizes, and nothing else (never free,
 * reallocate or keep them):
 *   m_pNames          m_nSpecies records of 100 bytes, each NUL-terminated
 *   m_pLnK            [m_nSpecies] natural logarithm of the formation constant
 *   m_pMatrix         [m_nSpecies * m_nComponents], coefficient of component c
 *                     in species j at j * m_nComponents + c
 *   m_pPlan           [m_nPoints * m_nComponents], total concentration of c at
 *                     point p at p * m_nComponents + c, mol/l
 *   m_pConc           [m_nPoints * m_nSpecies], equilibrium concentration of j
 *                     at point p at p * m_nSpecies + j, mol/l; meaningful only
 *                     when m_bResultsValid is non-zero
 *   m_pVolumes, m_pPX [m_nPoints] titrant volume (l), pX of the buffer component
 *   m_pTitrantAmount, m_pInitialConc  [m_nComponents] mol of the component per
 *                     mol of titrant, concentration before the titration (mol/l)
 *   m_pCharges        [m_nSpecies] charge of each species
 * The first m_nComponents species are the components. In titration mode
 * (m_nFlags & 1) the plan is computed from the titration settings, so a
 * plug-in that changes totals there changes m_pInitialConc and
 * m_pTitrantAmount as well. Flags: 1 titration, 2 buffer, 4 activity, 8 pX
 * of the activity in buffer mode.
 *
 * The scalar fields (flags, title, counts, volumes, ionic-strength settings,
 * m_bResultsValid) are copies: changing them in the record changes nothing in
 * the document. Padding bytes are zero.
 *
 * Layout on 64-bit Linux (natural alignment); the offsets are checked below.
 */
typedef struct PluginSystemRecord {
    uint32_t m_nFlags;            /*   0 */
    char m_szTitle[200];          /*   4, NUL-terminated */
    int32_t m_nComponents;        /* 204 */
    int32_t m_nSpecies;           /* 208 */
    int32_t m_nPoints;            /* 212 */
    char* m_pNames;               /* 216 */
    double* m_pLnK;               /* 224 */
    double* m_pMatrix;            /* 232 */
    double* m_pPlan;              /* 240 */
    double* m_pConc;              /* 248 */
    double* m_pVolumes;           /* 256 */
    double* m_pPX;                /* 264 */
    int32_t m_nBufferComponent;   /* 272, then 4 bytes of padding */
    double m_dInitialVolume;      /* 280, l */
    double* m_pTitrantAmount;     /* 288 */
    double* m_pInitialConc;       /* 296 */
    double m_dTitrantConc;        /* 304, mol/l */
    double* m_pCharges;           /* 312 */
    double m_dExtraIonicStrength; /* 320, mol/l */
    double m_dIonicStrengthEps;   /* 328 */
    int32_t m_nMaxIonicCycles;    /* 336 */
    uint8_t m_bResultsValid;      /* 340, then 3 bytes of padding */
} PluginSystemRecord;

#define TAVO_PLUGIN_NAME_LEN 100

#if UINTPTR_MAX == 0xFFFFFFFFFFFFFFFFu
#define TAVO_PLUGIN_CHECK(field, offset)                                                           \
    TAVO_PLUGIN_STATIC_ASSERT(offsetof(PluginSystemRecord, field) == (offset),                     \
                              "PluginSystemRecord: " #field " must be at offset " #offset)
TAVO_PLUGIN_CHECK(m_nFlags, 0);
TAVO_PLUGIN_CHECK(m_szTitle, 4);
TAVO_PLUGIN_CHECK(m_nComponents, 204);
TAVO_PLUGIN_CHECK(m_nSpecies, 208);
TAVO_PLUGIN_CHECK(m_nPoints, 212);
TAVO_PLUGIN_CHECK(m_pNames, 216);
TAVO_PLUGIN_CHECK(m_pLnK, 224);
TAVO_PLUGIN_CHECK(m_pMatrix, 232);
TAVO_PLUGIN_CHECK(m_pPlan, 240);
TAVO_PLUGIN_CHECK(m_pConc, 248);
TAVO_PLUGIN_CHECK(m_pVolumes, 256);
TAVO_PLUGIN_CHECK(m_pPX, 264);
TAVO_PLUGIN_CHECK(m_nBufferComponent, 272);
TAVO_PLUGIN_CHECK(m_dInitialVolume, 280);
TAVO_PLUGIN_CHECK(m_pTitrantAmount, 288);
TAVO_PLUGIN_CHECK(m_pInitialConc, 296);
TAVO_PLUGIN_CHECK(m_dTitrantConc, 304);
TAVO_PLUGIN_CHECK(m_pCharges, 312);
TAVO_PLUGIN_CHECK(m_dExtraIonicStrength, 320);
TAVO_PLUGIN_CHECK(m_dIonicStrengthEps, 328);
TAVO_PLUGIN_CHECK(m_nMaxIonicCycles, 336);
TAVO_PLUGIN_CHECK(m_bResultsValid, 340);
TAVO_PLUGIN_STATIC_ASSERT(sizeof(PluginSystemRecord) == 344, "PluginSystemRecord: 344 bytes");
TAVO_PLUGIN_STATIC_ASSERT(sizeof(PluginMenuBlock) == TAVO_PLUGIN_BLOCK_HEADER,
                          "PluginMenuBlock: 8-byte header");
#undef TAVO_PLUGIN_CHECK
#endif

typedef PluginMenuBlock* (*PFN_TAVO_GET_MENU_ITEMS)(void);
typedef int32_t (*PFN_TAVO_PLUGIN_COMMAND)(PluginSystemRecord* pRecord);

#endif /* TAVO_PLUGIN_H */
