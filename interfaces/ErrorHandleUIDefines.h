// SPDX-FileCopyrightText: 2026 Quillfen
// SPDX-License-Identifier: MIT

#pragma once

// Interface number for which IBasePlugin::QueryInterface hands out the
// error-handling service.
constexpr int SERVICE_ID_ERROR_HANDLE_UI = 0x4444;

// Identity of the error-handling plugin.
#define ERROR_HANDLE_UI_PLUGIN_ID "FAB7A06E-5770-4ffd-B511-479BAE2B74AC"
#define ERROR_HANDLE_UI_PLUGIN_NAME "ErrorHandleUIPlugin"
