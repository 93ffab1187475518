// A shared library that is no code module: it exports no registration function.
extern "C" __attribute__((visibility("default"))) int vexil_test_no_entry() { return 7; }
