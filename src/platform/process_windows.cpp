// The process on Win32. A fault arrives as an exception on the thread that caused it; a
// vectored handler sees it first, before any frame-based handler. Ctrl-C at a console
// arrives on a thread of its own, through the console's control handler.
#include <windows.h>

#include "platform/process.h"

namespace calc::platform {
namespace {

FaultEntry fault_entry = nullptr;
PVOID fault_handler = nullptr;
bool interrupt_handler_installed = false;

bool is_integer_divide_fault(DWORD code) {
    return code == EXCEPTION_INT_DIVIDE_BY_ZERO || code == EXCEPTION_INT_OVERFLOW;
}

// The x87's trapped exceptions, as Win32 names them. (EXCEPTION_FLT_STACK_CHECK is an
// invalid operation on the register stack.)
bool is_unit_fault(DWORD code) {
    switch (code) {
        case EXCEPTION_FLT_DENORMAL_OPERAND:
        case EXCEPTION_FLT_DIVIDE_BY_ZERO:
        case EXCEPTION_FLT_INEXACT_RESULT:
        case EXCEPTION_FLT_INVALID_OPERATION:
        case EXCEPTION_FLT_OVERFLOW:
        case EXCEPTION_FLT_STACK_CHECK:
        case EXCEPTION_FLT_UNDERFLOW:
            return true;
        default:
            return false;
    }
}

LONG CALLBACK on_exception(EXCEPTION_POINTERS* pointers) {
    const DWORD code = pointers->ExceptionRecord->ExceptionCode;
    const FaultEntry entry = fault_entry;
    if (entry == nullptr) return EXCEPTION_CONTINUE_SEARCH;
    Fault fault;
    if (is_integer_divide_fault(code)) {
        fault.kind = Fault::Kind::integer_divide;
    } else if (is_unit_fault(code)) {
        // The x87's words at the fault, from the thread's saved state.
        const CONTEXT* context = pointers->ContextRecord;
        if (context != nullptr && (context->ContextFlags & CONTEXT_FLOATING_POINT) != 0) {
            fault.has_unit_words = true;
            fault.status_word = context->FltSave.StatusWord;
            fault.control_word = context->FltSave.ControlWord;
        }
    } else {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    entry(fault);
    return EXCEPTION_CONTINUE_SEARCH;
}

// Runs on a thread the console starts for the event. Ctrl-C and Ctrl-Break end the run as
// the system's own handler would, with the status a console program interrupted by the
// user has; the other events (the console closed, the user logging off) are left to it.
BOOL WINAPI on_console_event(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    ExitProcess(STATUS_CONTROL_C_EXIT);
}

}  // namespace

void install_fault_entry(FaultEntry entry) {
    fault_entry = entry;
    if (fault_handler == nullptr) fault_handler = AddVectoredExceptionHandler(1, on_exception);
}

void remove_fault_entry() {
    if (fault_handler != nullptr) RemoveVectoredExceptionHandler(fault_handler);
    fault_handler = nullptr;
    fault_entry = nullptr;
}

// A write to a pipe whose reader has gone, or to a full disk, fails with an error and
// nothing else on Win32.
void keep_failed_writes_from_ending_the_run() {}

void install_interrupt_exit() {
    if (!interrupt_handler_installed) {
        interrupt_handler_installed = SetConsoleCtrlHandler(on_console_event, TRUE) != FALSE;
    }
}

// Win32 has no limits a user sets on a process's memory of the kinds the check reads: the
// static data is part of the image, which loads whole or not at all, and the stack is
// reserved by the image's own header. So the check never finds the memory short.
std::uint64_t memory_limit(MemoryLimit) {
    return no_memory_limit;
}

std::uintptr_t stack_top(std::uintptr_t here) {
    return here;
}

std::uint64_t page_size() {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    return system.dwPageSize;
}

// Of no use without a limit to hold it against.
std::uint64_t static_data_size() {
    return 0;
}

void end_process(int status) {
    remove_fault_entry();
    if (interrupt_handler_installed) SetConsoleCtrlHandler(on_console_event, FALSE);
    interrupt_handler_installed = false;
    ExitProcess(static_cast<UINT>(status & 0xFF));
}

}  // namespace calc::platform
