// Linked into every test program of the sanitizer build. Open CASCADE keeps
// objects for the life of the process (translator tables, the exceptions its
// signal handler allocates and never frees); it is not instrumented and its
// leaks are not ours. Fontconfig loses a few hundred bytes once, when it
// loads its configuration. LeakSanitizer passes over what these libraries
// allocate, so our own leaks are still reported.
extern "C" const char *__lsan_default_suppressions ()
{
  return "leak:libTK\n"
         "leak:libfontconfig\n";
}
