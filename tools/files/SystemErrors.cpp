/*
 * Turns an errno value into a short French phrase that fits after a file name and a colon, as in
 * the tool's error lines. The value comes as a parameter, so the caller must save errno before
 * another call changes it.
 */
#include "files/SystemErrors.h"

#include <cerrno>

std::string systemErrorText(int error) {
  switch (error) {
    case ENOENT:
      return "fichier ou dossier introuvable";
    case EACCES:
    // Codes that call for the same action by the user share one phrase.
    case EPERM:
      return "accès refusé (droits insuffisants)";
    case EISDIR:
      return "c'est un dossier, pas un fichier";
    case ENOTDIR:
      return "un élément du chemin n'est pas un dossier";
    case ENAMETOOLONG:
      return "nom trop long";
    case ELOOP:
      return "trop de liens symboliques";
    case EROFS:
      return "disque en lecture seule";
    case ENOSPC:
      return "disque plein";
    case EDQUOT:
      return "quota de disque dépassé";
    case EFBIG:
      return "fichier trop grand";
    case EIO:
      return "erreur de lecture ou d'écriture sur le disque";
    case EEXIST:
      return "le fichier existe déjà";
    case EBUSY:
    case ETXTBSY:
      return "fichier occupé";
    case EMFILE:
    case ENFILE:
      return "trop de fichiers ouverts";
    case ENOMEM:
      return "mémoire insuffisante";
    case EXDEV:
      return "le fichier est sur un autre disque";
    case ENXIO:
    case ENODEV:
      return "périphérique absent";
    case EINVAL:
      return "opération impossible sur ce fichier";
    case EINTR:
      return "interrompu";
    default:
      // Keeps the number, so that an error without its own phrase can still be identified.
      return "erreur du système n° " + std::to_string(error);
  }
}
