// An empty library: only its presence in the program directory is checked.
extern "C" int TramoDoubleEmptyLibrary() { return 0; }
