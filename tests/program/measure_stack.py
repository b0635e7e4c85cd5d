# gdb script: how much stack one run takes below the memory check at start, and how much of
# the SIGFPE entry's own stack it takes. At the check's entry both stacks are filled with a
# pattern; at the end of the process (exit_group) the lowest byte that changed tells the
# deepest point reached. Run by measure_stack.sh.
import gdb

PATTERN = 0xA5
MAIN_SPAN = 256 * 1024

gdb.execute("set pagination off")
gdb.execute("handle SIGFPE nostop noprint pass")
gdb.Breakpoint("calc::process_memory_short", internal=True)
gdb.execute("run", to_string=True)
inferior = gdb.selected_inferior()
entry_sp = int(gdb.parse_and_eval("(unsigned long)$sp"))
main_low = entry_sp - MAIN_SPAN
inferior.write_memory(main_low, bytes([PATTERN]) * MAIN_SPAN)

# The entry's stack: address and size from the symbol table (measure_stack.sh).
alt = (int(gdb.parse_and_eval("$entry_stack_at")), int(gdb.parse_and_eval("$entry_stack_size")))
inferior.write_memory(alt[0], bytes([PATTERN]) * alt[1])

gdb.execute("catch syscall exit_group", to_string=True)
gdb.execute("continue", to_string=True)


def lowest_changed(start, size):
    data = bytes(inferior.read_memory(start, size))
    for i, b in enumerate(data):
        if b != PATTERN:
            return start + i
    return start + size


print("main %d" % (entry_sp - lowest_changed(main_low, MAIN_SPAN)))
print("entry %d" % (alt[0] + alt[1] - lowest_changed(*alt)))
gdb.execute("kill", to_string=True)
