# SPDX-FileCopyrightText: 2026 Quillfen
# SPDX-License-Identifier: MIT

# Bridges the two Qt majors the project builds with, from one source tree.
#
# EH_QT_MAJOR chooses at configure time: 5 (Qt 5.15, the default, for the
# Qt 5 host) or 6 (Qt 6.4 or newer). A plugin must be built with its host's
# major. Targets link the versionless imported targets (Qt::Core, ...), which
# both majors define; Qt's programs are reached as ${EH_QT}::<tool>.
#
#   eh_find_qt(<component>...)   finds more components of the chosen major

set(EH_QT_MAJOR 5 CACHE STRING "Qt major version to build against: 5 or 6")
set_property(CACHE EH_QT_MAJOR PROPERTY STRINGS 5 6)
if(EH_QT_MAJOR STREQUAL "5")
    set(EH_QT_MINIMUM 5.15)
elseif(EH_QT_MAJOR STREQUAL "6")
    set(EH_QT_MINIMUM 6.4)
else()
    message(FATAL_ERROR "EH_QT_MAJOR is ${EH_QT_MAJOR}; it takes 5 or 6")
endif()
set(EH_QT "Qt${EH_QT_MAJOR}")

macro(eh_find_qt)
    find_package(${EH_QT} ${EH_QT_MINIMUM} REQUIRED COMPONENTS ${ARGN})
endmacro()
