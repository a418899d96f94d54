// Everything the layer offers to the program, in one include.
#pragma once

#include <platform/codepage.h>
#include <platform/datetime.h>
#include <platform/display.h>
#include <platform/errors.h>
#include <platform/files.h>
#include <platform/gdi.h>
#include <platform/handle.h>
#include <platform/host.h>
#include <platform/input.h>
#include <platform/localeinfo.h>
#include <platform/messages.h>
#include <platform/notify.h>
#include <platform/numconv.h>
#include <platform/paint.h>
#include <platform/process.h>
#include <platform/propdb.h>
#include <platform/queue.h>
#include <platform/rect.h>
#include <platform/registry.h>
#include <platform/runtime.h>
#include <platform/textcase.h>
#include <platform/types.h>
#include <platform/utf16.h>
#include <platform/window.h>
#include <platform/wprintf.h>
