/*
 * Enters calc::process_start, which never returns, so main itself supplies no exit status.
 */
#include "program/process.h"

int main() { calc::process_start(); }
