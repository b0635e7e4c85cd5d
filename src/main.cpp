/*
 * Hands control to calc::process_start; should that call return, main yields status 0.
 */
#include "fault/process.h"

int main() { calc::process_start(); }
