// A library that is no add-in: the host must refuse it and go on.
extern "C" int ZkNotAnAddIn() { return 42; }
