// Keeps the platform library non-empty until its modules land.
namespace tabrix::rt {
int PlatformVersion() { return 1; }
}  // namespace tabrix::rt
