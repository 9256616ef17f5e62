// Linked into sanitizer builds of tests that raise real signals. Open
// CASCADE's signal handler allocates the exception it throws and never frees
// it, a few dozen bytes per signal; LeakSanitizer is told to pass over what
// Open CASCADE's kernel allocates, so our own leaks are still reported.
extern "C" const char *
__lsan_default_suppressions ()
{
  return "leak:libTKernel.so\n";
}
