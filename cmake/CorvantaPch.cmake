# Precompiled headers. Most of a compile here is parsing the same standard,
# Qt, Boost.Beast and GoogleTest headers again in every file; each group is
# parsed once per kind of target instead. A precompiled header that does not
# fit a file's flags is ignored by the compiler, which then parses the real
# headers, so this only ever costs speed.
option(CORVANTA_PCH "Use precompiled headers" ON)

# No <filesystem>: it declares std::quoted, which a file's own quoted() would
# then lose to through argument-dependent lookup.
set(CORVANTA_PCH_STD
  <algorithm> <array> <atomic> <chrono> <cstdint> <cstdio> <cstring>
  <fstream> <functional> <map> <memory> <mutex> <optional> <set> <sstream>
  <string> <string_view> <thread> <unordered_map> <utility> <vector>)
set(CORVANTA_PCH_QT
  <QAction> <QApplication> <QComboBox> <QHBoxLayout> <QHeaderView> <QLabel>
  <QLineEdit> <QMainWindow> <QMenu> <QMessageBox> <QObject> <QPlainTextEdit>
  <QPointer> <QPushButton> <QString> <QTableView> <QTimer> <QVBoxLayout>
  <QWidget>)
set(CORVANTA_PCH_WEB <QWebEnginePage> <QWebEngineView>)

# corvanta_pch(<target> <header>...): the headers precompiled for that target.
function(corvanta_pch target)
  if(CORVANTA_PCH)
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# corvanta_pch_reuse(<target> <from>): share <from>'s precompiled header; the
# two must be compiled with the same flags.
function(corvanta_pch_reuse target from)
  if(CORVANTA_PCH)
    target_precompile_headers(${target} REUSE_FROM ${from})
  endif()
endfunction()
