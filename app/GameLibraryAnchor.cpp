// Keeps the game library non-empty while subsystems are added.
namespace vardello_anchor { int gameLibraryAnchor = 0; }
