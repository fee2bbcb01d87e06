// A library that is no add-in: the host must refuse it and go on.
extern "C" __attribute__((visibility("default"))) int ZkNotAnAddIn() { return 42; }
