// A library that is no add-in: it has none of the entry points the editor looks for.
extern "C" int NotAnEntryPoint() {
    return 0;
}
